package com.orvane.simorvane.test;

import com.orvane.simorvane.HostCalls;

/** A configuration class whose version method throws and whose id method has the wrong signature. */
public class OddConfig {
    public static String getVersionNo() {
        HostCalls.record(OddConfig.class, "getVersionNo");
        throw new IllegalStateException("no package info");
    }

    public static int getUniqueId() {
        HostCalls.record(OddConfig.class, "getUniqueId");
        return 7;
    }
}
