# Deployment values: build settings with local defaults. A desktop or test run may override each
# from the environment variable of the same name (read at run time by engine/base/BuildSettings).
set(ORVANE_STORE_PACKAGE "com.orvane.simorvane.en" CACHE STRING "Store package identifier")
set(ORVANE_STORE_HOST "https://play.google.com/store/apps/details?id=" CACHE STRING "Store page address prefix")
# The configuration service: its base address (https; the request path is the game's own) and its
# credential, the Base64 text of "user:password". The defaults are those of orvane-devserver --tls.
set(ORVANE_CONFIG_URL "https://127.0.0.1:18443" CACHE STRING "Remote ad configuration service base address")
set(ORVANE_CONFIG_CREDENTIAL "b3J2YW5lOmxvY2FsZGV2" CACHE STRING
  "Remote ad configuration credential (Base64 of user:password)")
# A build tree configured with the earlier placeholders takes the new defaults.
if(ORVANE_CONFIG_URL STREQUAL "http://127.0.0.1:18080/api/ad_config")
  set(ORVANE_CONFIG_URL "https://127.0.0.1:18443" CACHE STRING "Remote ad configuration service base address" FORCE)
endif()
if(ORVANE_CONFIG_CREDENTIAL STREQUAL "orvane:local-dev")
  set(ORVANE_CONFIG_CREDENTIAL "b3J2YW5lOmxvY2FsZGV2" CACHE STRING
    "Remote ad configuration credential (Base64 of user:password)" FORCE)
endif()
# A PEM file of certificates every https request trusts besides the system's store (empty: none),
# for a local service with a certificate of its own (orvane-devserver --tls).
set(ORVANE_CA_FILE "" CACHE STRING "Extra certificates trusted for https")
# The cross-promotion server: its base address (the archive's path is the game's own), the same
# local service by default.
set(ORVANE_XPROMO_URL "https://127.0.0.1:18443" CACHE STRING "Cross-promotion server base address")
if(ORVANE_XPROMO_URL STREQUAL "http://127.0.0.1:18080/TeamAdsEn.zip" OR ORVANE_XPROMO_URL STREQUAL "http://127.0.0.1:18080")
  set(ORVANE_XPROMO_URL "https://127.0.0.1:18443" CACHE STRING "Cross-promotion server base address" FORCE)
endif()
set(ORVANE_ADMOB_APP_ID "ca-app-pub-0000000000000000~0000000000" CACHE STRING "AdMob application id")
set(ORVANE_ADFURIKUN_APP_ID "000000000000000000000000" CACHE STRING "Adfurikun application id")
set(ORVANE_HOST_ACTIVITY_CLASS "com/orvane/simorvane/AppActivity" CACHE STRING "Host activity class path (JNI)")
set(ORVANE_ADFURIKUN_BRIDGE_CLASS "com/orvane/simorvane/AdfurikunMovieReward" CACHE STRING "Adfurikun reward bridge class path (JNI)")
set(ORVANE_CONFIG_CLASS "com/orvane/simorvane/AppConfig" CACHE STRING "Host configuration class path (JNI)")
set(ORVANE_SHARE_LINK "https://orvane.example/simorvane" CACHE STRING "Link appended to shares")
set(ORVANE_SHORT_LINK_ANDROID "https://orvane.example/a" CACHE STRING "Short store link for Android, in share texts")
set(ORVANE_SHORT_LINK_IOS "https://orvane.example/i" CACHE STRING "Short store link for iOS, in share texts")
set(ORVANE_OFFICIAL_ACCOUNT_URL "https://orvane.example/official" CACHE STRING "The game's official social account page")

configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/orvane/BuildSettings.h @ONLY)
add_library(orvane_settings INTERFACE)
target_include_directories(orvane_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
target_compile_definitions(orvane_settings INTERFACE
  ORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ORVANE_RESOURCE_DIR="${CMAKE_BINARY_DIR}/Resources")
