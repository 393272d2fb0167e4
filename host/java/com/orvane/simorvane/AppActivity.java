package com.orvane.simorvane;

/**
 * The host activity as the game's native library sees it: the static methods it calls and the
 * native methods through which the host calls back. This stand-in records every call; the
 * Android build's activity keeps the same names and signatures.
 */
public class AppActivity {
    // AdMob's rewarded video: the game asks to load, whether one is ready, and to play; the
    // network answers through the native methods below.
    private static boolean videoReady = false;

    public static void initializeWithAppID() { HostCalls.record(AppActivity.class, "initializeWithAppID"); }

    public static boolean isPrepared() {
        HostCalls.record(AppActivity.class, "isPrepared");
        return videoReady;
    }

    public static void play() { HostCalls.record(AppActivity.class, "play"); }

    public static native void onPrepareSuccess();

    public static native void onStartPlaying();

    public static native void onFinishedPlaying();

    public static native void onFailedPlaying();

    public static native void onAdClose();

    public static void videoReady() { videoReady = true; }

    public static void videoNotReady() { videoReady = false; }

    /** A whole watched video as the network reports it, on the calling thread. */
    public static void watchVideoHere() {
        onPrepareSuccess();
        onStartPlaying();
        onFinishedPlaying();
        onFailedPlaying();
        onAdClose();
    }

    /** The same from a thread of the network's own. */
    public static void watchVideoFromAnotherThread() throws InterruptedException {
        Thread t = new Thread(AppActivity::watchVideoHere, "admob");
        t.start();
        t.join();
    }

    public static void showLocalNotification(String text, int delay, int id) {
        HostCalls.record(AppActivity.class, "showLocalNotification", text, delay, id);
    }

    public static void cancelLocalNotification(int id) {
        HostCalls.record(AppActivity.class, "cancelLocalNotification", id);
    }

    public static void showOpenUrl(String url) { HostCalls.record(AppActivity.class, "showOpenUrl", url); }

    public static void trackEvent(String category, String action, String label) {
        HostCalls.record(AppActivity.class, "trackEvent", category, action, label);
    }

    public static void showShareDialogJava(String text, String app, String image) {
        HostCalls.record(AppActivity.class, "showShareDialogJava", text, app, image);
    }

    public static void showShareCharaDialogJava(String text, String app, String image) {
        HostCalls.record(AppActivity.class, "showShareCharaDialogJava", text, app, image);
    }

    public static native void postNativeNotification();

    public static native void postShareNotification();

    /** The host calling back on the calling thread. */
    public static void callBackHere() {
        postNativeNotification();
        postShareNotification();
    }

    /** The host calling back from a thread of its own (the UI thread on a phone). */
    public static void callBackFromAnotherThread() throws InterruptedException {
        Thread t = new Thread(AppActivity::callBackHere, "host-ui");
        t.start();
        t.join();
    }
}
