package com.orvane.simorvane.test;

import com.orvane.simorvane.HostCalls;

/** A host class whose methods record the call and then throw. */
public class ThrowingActivity {
    public static void showLocalNotification(String text, int delay, int id) {
        HostCalls.record(ThrowingActivity.class, "showLocalNotification", text, delay, id);
        throw new IllegalStateException("notifications are off");
    }

    public static void cancelLocalNotification(int id) {
        HostCalls.record(ThrowingActivity.class, "cancelLocalNotification", id);
        throw new IllegalStateException("notifications are off");
    }

    public static void trackEvent(String category, String action, String label) {
        HostCalls.record(ThrowingActivity.class, "trackEvent", category, action, label);
        throw new RuntimeException("no analytics");
    }

    public static native void postNativeNotification();

    public static native void postShareNotification();

    public static void callBackHere() {
        postNativeNotification();
        postShareNotification();
    }
}
