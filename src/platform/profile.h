// IProfile: the program's stored settings, by section and key, as the profile functions keep them.
#pragma once

#include <string>

class IProfile {
  public:
    IProfile() = default;
    IProfile(const IProfile&) = delete;
    IProfile& operator=(const IProfile&) = delete;
    virtual ~IProfile() = default;

    // A stored number; nDefault when the key is missing or does not hold a number.
    virtual int GetProfileInt(const std::string& section, const std::string& key,
                              int nDefault) const = 0;
    virtual std::string GetProfileString(const std::string& section, const std::string& key,
                                         const std::string& strDefault) const = 0;
    // Writing is not examined by the program; a failed write goes unnoticed.
    virtual void WriteProfileInt(const std::string& section, const std::string& key,
                                 int nValue) = 0;
    virtual void WriteProfileString(const std::string& section, const std::string& key,
                                    const std::string& value) = 0;
};

// Reads a stored value as a 32-bit number the way the profile functions do: an optional sign and
// decimal digits; anything else gives nDefault.
int ParseProfileInt(const std::string& text, int nDefault);
