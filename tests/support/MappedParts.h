#pragma once

// The painted parts the live probe's screen map lists (a switch's segments),
// found by their accessible names as the live check finds them.
#include "app/views/LiveProbe.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <QString>

#include <optional>

namespace vantry::test {

// The map's part named `name` (the first, in the map's order), or nothing.
inline std::optional<QJsonObject> mappedPart(const QString& name) {
    for (const QJsonValue& value : LiveProbe::screenMap()["widgets"].toArray()) {
        const QJsonObject entry = value.toObject();
        if (entry["part"].toBool() && entry["accessible"].toString() == name) return entry;
    }
    return std::nullopt;
}

// Where the map places an entry, in global coordinates.
inline QRect mappedRect(const QJsonObject& entry) {
    const QJsonArray r = entry["rect"].toArray();
    return {r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()};
}

}  // namespace vantry::test
