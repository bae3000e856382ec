// The closest references of the chosen scale to the sample, found away from the window's thread.
// Every change of the scale, the sample or the row count asks again; an answer that a newer
// question has overtaken is dropped, and a question waiting when a newer one comes is replaced,
// so typing never queues up work. The scale is read when chosen and read again when its file
// changes (its size or time, checked before every search).
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "closest_difference.h"
#include "spectral.h"

// One row of the list: a reference and its difference to the sample.
struct ClosestRow {
    std::string Name;    // the scale file's bytes
    LabColour Lab;
    uint32_t Color = 0;  // display colour 0x00BBGGRR
    float DeltaE = 0;
    std::optional<bool> Within;  // judged by the tolerance, when one is set
    QString Words;               // which way the sample is off from this reference
};

struct ClosestAnswer {
    std::vector<ClosestRow> Rows;  // in rank order, as the compare ranks
    QString Reason;                // why there are no rows; empty when the scale was read
};

// What one search needs.
struct ClosestQuestion {
    QString ScalePath;
    LabColour Sample;
    DifferenceChoice Difference;
    ViewingConditions Conditions;  // for a scale given by spectra
    int32_t RowCount = 5;
};

class ScaleCache;

class ClosestSearch : public QObject {
    Q_OBJECT

public:
    explicit ClosestSearch(QObject* parent = nullptr);
    ~ClosestSearch() override;

    void SetScale(const QString& path);
    void SetSample(const LabColour& sample);
    void SetDifference(const DifferenceChoice& difference);
    void SetConditions(const ViewingConditions& conditions);
    void SetRowCount(int32_t count);

signals:
    void Answered(const ClosestAnswer& answer);

private:
    void Ask();
    void Deliver(uint64_t question, const ClosestAnswer& answer);
    void Watch();
    void Work(std::stop_token stop);

    ClosestQuestion question_;
    uint64_t asked_ = 0;  // the number of the latest question
    QFileSystemWatcher watcher_;

    std::mutex mutex_;
    std::condition_variable_any waiting_;
    std::optional<std::pair<uint64_t, ClosestQuestion>> pending_;  // guarded by mutex_
    std::unique_ptr<ScaleCache> cache_;                              // the worker's alone
    std::jthread worker_;
};
