"""The home a measured run of the app starts in: past the welcome, every feature on.

The idle bench (scripts/bench-idle-page) and the code-order recorder
(tools/layout/record-order) both start the app this way, so the code the
recorder lays out for the rest is the code the bench's copies run at rest.
"""
import os
import re


def feature_flags(source):
    with open(os.path.join(source, "src/model/FeatureFlag.h")) as f:
        for line in f:
            if "std::array names" in line:
                return re.findall(r'"([A-Za-z]+)"', line)
    return []


def property_list(values):
    rows = "".join(f"\t<key>{key}</key>\n\t<{'true' if on else 'false'}/>\n" for key, on in values.items())
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            f'<plist version="1.0">\n<dict>\n{rows}</dict>\n</plist>\n')


def write_preferences(source, home):
    """The app's preferences in `home`: onboarded, every feature on."""
    preferences = {f"Feature.{name}": True for name in feature_flags(source)}
    preferences["vantry.onboarded"] = True
    os.makedirs(os.path.join(home, ".config/vantry"), exist_ok=True)
    with open(os.path.join(home, ".config/vantry/com.dunmarrow.vantry.plist"), "w") as f:
        f.write(property_list(preferences))
