/*
 * Turns each analytics report into a line of text, kept in order of arrival, and holds the latest
 * screen name apart.
 */
#include "host/RecordingAnalytics.h"

namespace simhost {

void RecordingAnalytics::createApp(std::string_view hostActivityClassPath) {
  events_.push_back("createApp(" + std::string(hostActivityClassPath) + ")");
}

void RecordingAnalytics::initialise() {
  events_.emplace_back("initialise()");
}

void RecordingAnalytics::setCurrentScreen(std::string_view screenName,
                                          std::string_view screenClass) {
  // Stored first, because the line below builds its text from this string.
  screenName_ = screenName;
  events_.push_back("setCurrentScreen(" + screenName_ + "," + std::string(screenClass) + ")");
}

}  // namespace simhost
