/*
 * Keeps the defaulted constructors and destructors out of line, compiled once here.
 */
#include "YqCoreRecords.h"

AppConfig::AppConfig() = default;
AppConfig::~AppConfig() = default;

LoginInfo::LoginInfo() = default;
LoginInfo::~LoginInfo() = default;

CoursewareState::CoursewareState() = default;
CoursewareState::~CoursewareState() = default;
