#pragma once

#include <string_view>

// Starts the analytics service for the host activity; once, at launch.
void startAnalytics();

// Tells the analytics service which screen shows; `name` serves as name and class.
void setAnalyticsScreen(std::string_view name);
