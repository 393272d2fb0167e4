# Deployment values: build settings with local defaults. A desktop or test run may override each
# from the environment variable of the same name (read at run time by engine/base/BuildSettings).
set(ORVANE_STORE_PACKAGE "com.orvane.simorvane.en" CACHE STRING "Store package identifier")
set(ORVANE_STORE_HOST "https://play.google.com/store/apps/details?id=" CACHE STRING "Store page address prefix")
set(ORVANE_CONFIG_URL "http://127.0.0.1:18080/api/ad_config" CACHE STRING "Remote ad configuration service")
set(ORVANE_CONFIG_CREDENTIAL "orvane:local-dev" CACHE STRING "Remote ad configuration credential (user:password)")
set(ORVANE_XPROMO_URL "http://127.0.0.1:18080/TeamAdsEn.zip" CACHE STRING "Cross-promotion archive")
set(ORVANE_ADMOB_APP_ID "ca-app-pub-0000000000000000~0000000000" CACHE STRING "AdMob application id")
set(ORVANE_ADFURIKUN_APP_ID "000000000000000000000000" CACHE STRING "Adfurikun application id")
set(ORVANE_HOST_ACTIVITY_CLASS "com/orvane/simorvane/AppActivity" CACHE STRING "Host activity class path (JNI)")
set(ORVANE_SHARE_LINK "https://orvane.example/simorvane" CACHE STRING "Link appended to shares")
set(ORVANE_SHORT_LINK_ANDROID "https://orvane.example/a" CACHE STRING "Short store link for Android, in share texts")
set(ORVANE_SHORT_LINK_IOS "https://orvane.example/i" CACHE STRING "Short store link for iOS, in share texts")
set(ORVANE_OFFICIAL_ACCOUNT_URL "https://orvane.example/official" CACHE STRING "The game's official social account page")

configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/orvane/BuildSettings.h @ONLY)
add_library(orvane_settings INTERFACE)
target_include_directories(orvane_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
target_compile_definitions(orvane_settings INTERFACE
  ORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ORVANE_RESOURCE_DIR="${CMAKE_BINARY_DIR}/Resources")
