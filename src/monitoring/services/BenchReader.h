#pragma once

#include "monitoring/ShotwellLibrary.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

namespace vantry {

class OverviewReadingsSink;
class OwnedWork;

// The overview's hourly bench reading: how much the photo libraries take,
// what the Downloads folder holds and how much of it went untouched for
// three months. One reading at a time.
class BenchReader {
public:
    struct Parts {
        // The reading ends, unpublished, once the owner is gone: the lane goes with it.
        QObject* owner = nullptr;
        OwnedWork* lane = nullptr;
        OverviewReadingsSink* overview = nullptr;
        // Downloads: the first one there wins (the place table's when left empty).
        std::vector<std::string> downloadsFolders;
        // Where the Photos libraries are looked for (the place table's Pictures when left empty).
        std::vector<std::string> picturesFolders;
        // After the overview has the reading.
        std::function<void()> didRead;
        // Where Shotwell's libraries are looked for (its places in the place table's bases when left empty).
        std::vector<ShotwellLibrary> shotwellLibraries;
    };

    explicit BenchReader(Parts parts) : parts_(std::move(parts)) {}

    bool reading() const { return reading_; }
    // Starts a reading unless one is under way.
    void start();

private:
    static QCoro::Task<> run(QPointer<QObject> owner, BenchReader* self);

    Parts parts_;
    bool reading_ = false;
};

}  // namespace vantry
