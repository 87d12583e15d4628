package org.stylegame.host;

import java.io.IOException;
import java.io.InputStream;
import java.util.Arrays;
import java.util.Set;
import java.util.stream.Collectors;

/**
 * The system class loader of the JVM host. It defines the host activity and the ad SDK's bridge
 * itself, without the static methods named in the system property {@value #MISSING}
 * (comma-separated), so that the game meets a host that lacks them; every other class comes
 * from the class path as usual.
 */
public final class HostClassLoader extends ClassLoader {
  public static final String MISSING = "org.stylegame.host.missing";

  private static final Set<String> HOST_CLASSES =
      Set.of("org.stylegame.app.AppActivity", "org.stylegame.ads.AdBridge");

  static {
    registerAsParallelCapable();
  }

  public HostClassLoader(ClassLoader parent) {
    super(parent);
  }

  @Override
  protected Class<?> loadClass(String name, boolean resolve) throws ClassNotFoundException {
    if (!HOST_CLASSES.contains(name)) {
      return super.loadClass(name, resolve);
    }
    synchronized (getClassLoadingLock(name)) {
      Class<?> found = findLoadedClass(name);
      if (found == null) {
        byte[] bytes = ClassFileFilter.withoutMethods(classFile(name), missing());
        found = defineClass(name, bytes, 0, bytes.length);
      }
      if (resolve) {
        resolveClass(found);
      }
      return found;
    }
  }

  private byte[] classFile(String name) throws ClassNotFoundException {
    try (InputStream in = getParent().getResourceAsStream(name.replace('.', '/') + ".class")) {
      if (in == null) {
        throw new ClassNotFoundException(name);
      }
      return in.readAllBytes();
    } catch (IOException e) {
      throw new ClassNotFoundException(name, e);
    }
  }

  private static Set<String> missing() {
    String names = System.getProperty(MISSING, "");
    return Arrays.stream(names.split(",")).filter(n -> !n.isEmpty()).collect(Collectors.toSet());
  }
}
