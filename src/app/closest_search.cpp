#include "closest_search.h"

#include <QDateTime>
#include <QFileInfo>
#include <exception>

#include "Unitpatches.h"
#include "all_cores.h"
#include "closest_selection.h"
#include "colourist_words.h"
#include "error_box.h"
#include "scale_file.h"

namespace {

// Each reference's difference to the sample, in file order; on all cores for a large scale.
std::vector<float> Differences(const PatchTable& scale, const DifferenceFormula& formula, const LabColour& sample)
{
    std::vector<float> differences(size_t(scale.Count()));
    ForEachShare(differences.size(), FewestPatchesForThreads, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            const FPatch& p = *scale.Patches[k];
            differences[k] = ClosestDifference(formula, sample, {p.L, p.a, p.b});
        }
    });
    return differences;
}

}  // namespace

// The scale last read, kept while its file keeps its size and time.
class ScaleCache {
public:
    const PatchTable& Scale(const QString& path, const ViewingConditions& conditions)
    {
        const QFileInfo file(path);
        const Stamp stamp{path, conditions, file.size(), file.lastModified()};
        if (!table_ || !(stamp == stamp_)) {
            table_.reset();
            auto table = std::make_unique<PatchTable>();
            LoadScaleFile(*table, path, {conditions, nullptr});
            table_ = std::move(table);
            stamp_ = stamp;
        }
        return *table_;
    }

private:
    struct Stamp {
        QString path;
        ViewingConditions conditions;
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp_;
    std::unique_ptr<PatchTable> table_;
};

namespace {

ClosestAnswer Answer(const ClosestQuestion& question, ScaleCache& cache)
{
    try {
        const PatchTable& scale = cache.Scale(question.ScalePath, question.Conditions);
        const DifferenceChoice& choice = question.Difference;
        const std::vector<float> differences = Differences(scale, choice.Formula, question.Sample);
        ClosestAnswer answer;
        for (const RankedDifference& ranked : FirstByRank(differences, question.RowCount)) {
            const FPatch& p = *scale.Patches[size_t(ranked.Position)];
            const LabColour reference{p.L, p.a, p.b};
            const std::optional<bool> within =
                choice.Tolerance ? std::optional<bool>(choice.Within(ranked.DeltaE)) : std::nullopt;
            const QString words = ColouristWords(ShiftOf(reference, ComponentsOf(reference, question.Sample)));
            answer.Rows.push_back({p.Name, reference, p.Color, ranked.DeltaE, within, words});
        }
        return answer;
    } catch (const std::exception& error) {
        return {{}, ErrorBoxMessage(QString::fromUtf8(error.what()))};
    }
}

}  // namespace

ClosestSearch::ClosestSearch(QObject* parent)
    : QObject(parent), cache_(std::make_unique<ScaleCache>()), worker_([this](std::stop_token stop) { Work(stop); })
{
    // An editor that saves by replacing the file shows as a change of its folder.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &ClosestSearch::Watch);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &ClosestSearch::Watch);
}

// The worker, the last member, is stopped and joined first; an answer it posts on the way is
// dropped with this object's pending events.
ClosestSearch::~ClosestSearch() = default;

void ClosestSearch::SetScale(const QString& path)
{
    question_.ScalePath = path;
    Watch();
}

void ClosestSearch::SetSample(const LabColour& sample)
{
    question_.Sample = sample;
    Ask();
}

void ClosestSearch::SetDifference(const DifferenceChoice& difference)
{
    question_.Difference = difference;
    Ask();
}

void ClosestSearch::SetConditions(const ViewingConditions& conditions)
{
    question_.Conditions = conditions;
    Ask();
}

void ClosestSearch::SetRowCount(int32_t count)
{
    question_.RowCount = count;
    Ask();
}

// Watches the scale file and its folder anew (a replaced file is a new file to watch) and asks
// again; an unchanged file is not read again.
void ClosestSearch::Watch()
{
    if (const QStringList watched = watcher_.files() + watcher_.directories(); !watched.isEmpty())
        watcher_.removePaths(watched);
    const QFileInfo scale(question_.ScalePath);
    for (const QString& path : {scale.filePath(), scale.path()})
        if (QFileInfo::exists(path))
            watcher_.addPath(path);
    Ask();
}

void ClosestSearch::Ask()
{
    {
        const std::scoped_lock lock(mutex_);
        pending_.emplace(++asked_, question_);
    }
    waiting_.notify_one();
}

void ClosestSearch::Deliver(uint64_t question, const ClosestAnswer& answer)
{
    if (question == asked_)
        emit Answered(answer);
}

void ClosestSearch::Work(std::stop_token stop)
{
    for (;;) {
        std::pair<uint64_t, ClosestQuestion> next;
        {
            std::unique_lock lock(mutex_);
            if (!waiting_.wait(lock, stop, [this] { return pending_.has_value(); }))
                return;
            next = std::move(*pending_);
            pending_.reset();
        }
        ClosestAnswer answer = Answer(next.second, *cache_);
        QMetaObject::invokeMethod(
            this, [this, number = next.first, answer = std::move(answer)] { Deliver(number, answer); },
            Qt::QueuedConnection);
    }
}
