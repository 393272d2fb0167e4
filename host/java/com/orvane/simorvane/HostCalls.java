package com.orvane.simorvane;

import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/** Every call the game makes into a host class, in order, for the native tests to read back. */
public final class HostCalls {
    private static final class Call {
        final String host;
        final String method;
        final String descriptor;
        final Object[] args;

        Call(String host, String method, String descriptor, Object[] args) {
            this.host = host;
            this.method = method;
            this.descriptor = descriptor;
            this.args = args;
        }
    }

    private static final List<Call> calls = new ArrayList<>();

    private HostCalls() {}

    /** Records a call of host.method; the descriptor is read from the method's declaration. */
    public static synchronized void record(Class<?> host, String method, Object... args) {
        calls.add(new Call(host.getName(), method, descriptorOf(host, method), args));
    }

    public static synchronized void clear() { calls.clear(); }
    public static synchronized int count() { return calls.size(); }
    public static synchronized String host(int i) { return calls.get(i).host; }
    public static synchronized String method(int i) { return calls.get(i).method; }
    public static synchronized String descriptor(int i) { return calls.get(i).descriptor; }
    public static synchronized int argCount(int i) { return calls.get(i).args.length; }

    /** The argument as UTF-8 bytes (a string), or null when the argument is null. */
    public static synchronized byte[] argUtf8(int i, int j) {
        Object a = calls.get(i).args[j];
        return a == null ? null : a.toString().getBytes(StandardCharsets.UTF_8);
    }

    public static synchronized boolean argIsString(int i, int j) { return calls.get(i).args[j] instanceof String; }
    public static synchronized boolean argIsInt(int i, int j) { return calls.get(i).args[j] instanceof Integer; }

    public static synchronized int argInt(int i, int j) { return (Integer) calls.get(i).args[j]; }

    private static String descriptorOf(Class<?> host, String name) {
        String found = null;
        for (Method m : host.getDeclaredMethods()) {
            if (!m.getName().equals(name)) continue;
            if (found != null) return "ambiguous";
            StringBuilder sb = new StringBuilder("(");
            for (Class<?> p : m.getParameterTypes()) sb.append(typeDescriptor(p));
            found = sb.append(')').append(typeDescriptor(m.getReturnType())).toString();
        }
        return found == null ? "missing" : found;
    }

    private static String typeDescriptor(Class<?> c) {
        if (c.isArray()) return c.getName().replace('.', '/');
        if (c == void.class) return "V";
        if (c == int.class) return "I";
        if (c == boolean.class) return "Z";
        if (c == long.class) return "J";
        if (c == float.class) return "F";
        if (c == double.class) return "D";
        if (c == byte.class) return "B";
        if (c == char.class) return "C";
        if (c == short.class) return "S";
        return "L" + c.getName().replace('.', '/') + ";";
    }
}
