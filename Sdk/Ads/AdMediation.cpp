/*
 * Gives each ad format a fixed English name, with "Unknown" for values outside the enum.
 */
#include "Sdk/Ads/AdMediation.h"

namespace Sdk {

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial:
        return "Interstitial";
    case AdFormat::Rewarded:
        return "Rewarded";
    case AdFormat::Banner:
        return "Banner";
    }
    return "Unknown";
}

} // namespace Sdk
