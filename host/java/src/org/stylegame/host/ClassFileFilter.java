package org.stylegame.host;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.util.HashMap;
import java.util.Map;
import java.util.Set;

/** Drops methods by name from a compiled class, leaving everything else as it was. */
final class ClassFileFilter {
  private ClassFileFilter() {}

  static byte[] withoutMethods(byte[] classFile, Set<String> names) {
    if (names.isEmpty()) {
      return classFile;
    }
    try {
      DataInputStream in = new DataInputStream(new ByteArrayInputStream(classFile));
      ByteArrayOutputStream bytes = new ByteArrayOutputStream(classFile.length);
      DataOutputStream out = new DataOutputStream(bytes);
      out.writeInt(in.readInt()); // magic
      out.writeInt(in.readInt()); // minor and major version
      Map<Integer, String> texts = copyConstantPool(in, out);
      copy(in, out, 6); // access flags, this class, super class
      copy(in, out, 2 * copyShort(in, out)); // interfaces
      int fields = copyShort(in, out);
      for (int i = 0; i < fields; ++i) {
        copy(in, out, 6);
        copyAttributes(in, out);
      }
      int methods = in.readUnsignedShort();
      ByteArrayOutputStream kept = new ByteArrayOutputStream();
      DataOutputStream keptOut = new DataOutputStream(kept);
      int keptCount = 0;
      for (int i = 0; i < methods; ++i) {
        ByteArrayOutputStream method = new ByteArrayOutputStream();
        DataOutputStream methodOut = new DataOutputStream(method);
        methodOut.writeShort(in.readUnsignedShort()); // access flags
        int name = in.readUnsignedShort();
        methodOut.writeShort(name);
        methodOut.writeShort(in.readUnsignedShort()); // descriptor
        copyAttributes(in, methodOut);
        if (!names.contains(texts.get(name))) {
          keptOut.write(method.toByteArray());
          ++keptCount;
        }
      }
      out.writeShort(keptCount);
      out.write(kept.toByteArray());
      out.write(in.readAllBytes()); // the class's attributes
      return bytes.toByteArray();
    } catch (IOException e) {
      throw new UncheckedIOException("a malformed class file", e);
    }
  }

  /** Copies the constant pool and gives its texts by index. */
  private static Map<Integer, String> copyConstantPool(DataInputStream in, DataOutputStream out)
      throws IOException {
    Map<Integer, String> texts = new HashMap<>();
    int count = copyShort(in, out);
    for (int index = 1; index < count; ++index) {
      int tag = in.readUnsignedByte();
      out.writeByte(tag);
      switch (tag) {
        case 1 -> {
          String text = in.readUTF();
          out.writeUTF(text);
          texts.put(index, text);
        }
        case 7, 8, 16, 19, 20 -> copy(in, out, 2);
        case 15 -> copy(in, out, 3);
        case 3, 4, 9, 10, 11, 12, 17, 18 -> copy(in, out, 4);
        case 5, 6 -> {
          copy(in, out, 8);
          ++index; // eight-byte constants take two slots
        }
        default -> throw new IOException("unknown constant tag " + tag);
      }
    }
    return texts;
  }

  private static void copyAttributes(DataInputStream in, DataOutputStream out) throws IOException {
    int count = copyShort(in, out);
    for (int i = 0; i < count; ++i) {
      copy(in, out, 2); // name
      int length = in.readInt();
      out.writeInt(length);
      copy(in, out, length);
    }
  }

  private static int copyShort(DataInputStream in, DataOutputStream out) throws IOException {
    int value = in.readUnsignedShort();
    out.writeShort(value);
    return value;
  }

  private static void copy(DataInputStream in, DataOutputStream out, int length)
      throws IOException {
    out.write(in.readNBytes(length));
  }
}
