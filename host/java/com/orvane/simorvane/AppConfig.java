package com.orvane.simorvane;

/**
 * The host's configuration class as the game's native library sees it: the app's version text and
 * the identifier of this installation, read once at every launch. This stand-in records every call
 * and answers what a test gave it; the Android build's class keeps the same names and signatures.
 */
public class AppConfig {
    private static String versionNo = "1.0.0";
    private static String uniqueId = "0123456789abcdef";

    public static String getVersionNo() {
        HostCalls.record(AppConfig.class, "getVersionNo");
        return versionNo;
    }

    public static String getUniqueId() {
        HostCalls.record(AppConfig.class, "getUniqueId");
        return uniqueId;
    }

    /** For tests: what the two methods answer from now on (null included). */
    public static synchronized void answer(String version, String id) {
        versionNo = version;
        uniqueId = id;
    }
}
