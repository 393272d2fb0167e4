package com.orvane.simorvane.test;

import com.orvane.simorvane.HostCalls;

/** A host class that lacks trackEvent and the native postShareNotification. */
public class PartialActivity {
    public static void cancelLocalNotification(int id) {
        HostCalls.record(PartialActivity.class, "cancelLocalNotification", id);
    }

    /** The right name with the wrong signature must not be called. */
    public static void showOpenUrl(String url, int flags) {
        HostCalls.record(PartialActivity.class, "showOpenUrl", url, flags);
    }

    public static native void postNativeNotification();

    public static void callBackHere() { postNativeNotification(); }
}
