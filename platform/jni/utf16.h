#pragma once

#include <jni.h>

#include <string>
#include <string_view>

// The game's texts are UTF-8 and the host's are UTF-16; characters beyond the basic plane
// travel as surrogate pairs. A malformed sequence or a lone surrogate becomes U+FFFD.
namespace platform::jni {

std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

// A Java string of the text: a local reference, null with an exception pending when it cannot
// be made.
jstring newJavaText(JNIEnv* env, std::string_view text);
// The Java string's text; empty for null.
std::string javaText(JNIEnv* env, jstring text);

}  // namespace platform::jni
