#pragma once

#include <string>
#include <vector>

// Byte streams as a sender puts them on the line, built by hand so each test can bend them.

// 0x00 tag 0x01 payload 0x02
std::string PcsFrame(const std::string& tag, const std::string& payload);

// The frames of one set, in sending order: RT, PS00-PS90, PD00-PD90.
struct PcsSet
{
    std::string rt;                    // the text; the frame adds two spaces and three CRs
    std::vector<std::string> pages;    // 91 payloads, eight bytes each
    std::string displayTimes;          // 91 bytes, one per page

    std::vector<std::string> Frames() const;
    std::string Bytes() const;
};

// A set whose first pages hold the given texts (padded to eight) with displayTime, and every
// other page eight spaces with "0".
PcsSet MakePcsSet(const std::string& rt, const std::vector<std::string>& shownPages, char displayTime);

std::string Join(const std::vector<std::string>& parts);
