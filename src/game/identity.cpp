/*
 * Gives the fixed names, version strings and contact details the program shows; both version
 * strings are built from the two version constants, so changing those constants changes both.
 */
#include "game/identity.h"

#include <sstream>

std::string GetInternalName() { return "Orvex"; }

std::string GetVersionNumber() {
    std::ostringstream text;
    text << kVersionMajor << "." << kVersionMinor;
    return text.str();
}

std::string GetVersionText() { return "Version " + GetVersionNumber(); }

std::string GetCompanyName() { return "Velmarsh"; }
std::string GetProductWebsite() { return "https://quillmere.example/"; }
std::string GetCompanyWebsite() { return "https://velmarsh.quillmere.example/"; }
std::string GetSupportEmail() { return "support@quillmere.example"; }
