package com.orvane.simorvane;

/**
 * Adfurikun's reward bridge as the game's native library sees it: the static methods it calls,
 * each with the game's application id, and the native methods through which the network calls
 * back with that id. This stand-in records every call; the Android build's bridge keeps the same
 * names and signatures.
 */
public class AdfurikunMovieReward {
    private static boolean videoReady = false;

    public static void initializeWithAppID(String appId) {
        HostCalls.record(AdfurikunMovieReward.class, "initializeWithAppID", appId);
    }

    public static boolean isPrepared(String appId) {
        HostCalls.record(AdfurikunMovieReward.class, "isPrepared", appId);
        return videoReady;
    }

    public static void play(String appId) { HostCalls.record(AdfurikunMovieReward.class, "play", appId); }

    public static native void onPrepareSuccess(String appId);

    public static native void onStartPlaying(String appId, String message);

    public static native void onFinishedPlaying(String appId);

    public static native void onFailedPlaying(String appId);

    public static native void onAdClose(String appId);

    public static void videoReady() { videoReady = true; }

    public static void videoNotReady() { videoReady = false; }

    /** The application id the callbacks below carry. */
    public static String callbackId = "0123456789abcdef01234567";

    /** A message with a format directive and a character outside the basic plane. */
    public static final String MESSAGE = "100%s \uD83D\uDE0A play";

    /** A whole watched video as the network reports it, on the calling thread. */
    public static void watchVideoHere() {
        onPrepareSuccess(callbackId);
        onStartPlaying(callbackId, MESSAGE);
        onFinishedPlaying(callbackId);
        onFailedPlaying(callbackId);
        onAdClose(callbackId);
    }

    /** The callbacks with null texts, as a careless network might send them. */
    public static void callBackWithNulls() {
        onStartPlaying(null, null);
        onAdClose(null);
    }

    public static void watchVideoFromAnotherThread() throws InterruptedException {
        Thread t = new Thread(AdfurikunMovieReward::watchVideoHere, "adfurikun");
        t.start();
        t.join();
    }
}
