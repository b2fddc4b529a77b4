#pragma once

#include <string>

// Where the remembered password and its key live in the current user's hive.
inline const std::string REGISTRY_KEY_PATH = "software\\kelto";
inline const std::string PASSWORD_VALUE_NAME = "password";
inline const std::string STORE_KEY_VALUE_NAME = "storeKey";
