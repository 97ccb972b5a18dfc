#include "BenchWalk.h"

#include "ExportLibrary.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <cstring>

namespace {
// The ids of a listing in the order its text gives them.
QList<int> listingIds(const char* text)
{
    QList<int> ids;
    // Text that does not parse as a JSON object becomes an empty object, so the walk skips that
    // branch.
    const QJsonObject obj = QJsonDocument::fromJson(QByteArray(text)).object();
    // QJsonObject keeps its keys sorted as strings, so id 10 is visited before id 2, and the
    // digests depend on that order.
    for (auto it = obj.begin(); it != obj.end(); ++it)
        ids.append(it.key().toInt());
    return ids;
}

double ms(qint64 ns)
{
    return ns / 1e6;
}
} // namespace

BenchWalk::BenchWalk(ExportLibrary& library, QTextStream& out, const QString& answersFile)
    : lib_(library), out_(out), answers_(answersFile)
{
    // timed() tests isOpen() and not the name, so a file that did not open is skipped just like
    // one that was not asked for.
    if (!answersFile.isEmpty())
        answers_.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

template <typename Call>
const char* BenchWalk::timed(Call&& call, QCryptographicHash& digest)
{
    QElapsedTimer timer;
    timer.start();
    const char* text = call();
    // The clock is read before the length is measured, so strlen, hashing and file output stay out
    // of the figure.
    getterNs_ += timer.nsecsElapsed();
    ++calls_;
    const int n = int(std::strlen(text));
    bytes_ += n;
    for (QCryptographicHash* d : {&digest, &all_}) {
        d->addData(text, n);
        // The newline marks where an answer ends; without it "ab" then "c" would hash the same as
        // "a" then "bc".
        d->addData("\n", 1);
    }
    if (answers_.isOpen()) {
        answers_.write(text, n);
        answers_.write("\n", 1);
    }
    return text;
}

int BenchWalk::run(const QString& projectFile)
{
    QElapsedTimer timer;
    const QByteArray file = projectFile.toLocal8Bit();
    timer.start();
    const int code = lib_.load(file.constData(), "");
    const qint64 loadNs = timer.nsecsElapsed();
    out_ << "load_code " << code << '\n' << "load_ms " << ms(loadNs) << '\n';
    if (code != 0) {
        lib_.unload();
        return code;
    }

    // Each getter's time is taken on its own, so parsing the listings is not counted.
    QCryptographicHash project(QCryptographicHash::Sha256);
    timed([&] { return lib_.getVersionRegionFloorInfo(); }, project);

    QCryptographicHash civil(QCryptographicHash::Sha256);
    int civilFloors = 0, withItems = 0;
    // The version call has already added to getterNs_, so the civil share is the difference from
    // this point.
    const qint64 civilStart = getterNs_;
    const char* types = timed([&] { return lib_.getCVQALLEntType(); }, civil);
    // listingIds copies the text and finishes before the loop body calls another getter.
    for (int t : listingIds(types)) {
        const char* regions = timed([&] { return lib_.getCVQALLRegion(t); }, civil);
        for (int r : listingIds(regions)) {
            const char* floors = timed([&] { return lib_.getCVQAllFloor(t, r); }, civil);
            for (int f : listingIds(floors)) {
                ++civilFloors;
                timed([&] { return lib_.getCVQAllEnt(t, r, f); }, civil);
                for (QtxText3Fn q : {lib_.getCVQBQWorkQty, lib_.getCVQNormWorkQty, lib_.getCVQReportQty}) {
                    const char* text = timed([&] { return q(t, r, f); }, civil);
                    // The comparison is exact, so any other spelling counts as an answer with
                    // items. One civil floor can add up to three.
                    if (std::strcmp(text, "{\"value\":[]}") != 0)
                        ++withItems;
                }
            }
        }
    }
    const qint64 civilNs = getterNs_ - civilStart;

    QCryptographicHash rebar(QCryptographicHash::Sha256);
    int rebarFloors = 0;
    const char* rebarTypes = timed([&] { return lib_.getRBQALLEntType(); }, rebar);
    for (int t : listingIds(rebarTypes)) {
        const char* regions = timed([&] { return lib_.getRBQALLRegion(t); }, rebar);
        for (int r : listingIds(regions)) {
            const char* floors = timed([&] { return lib_.getRBQAllFloor(t, r); }, rebar);
            for (int f : listingIds(floors)) {
                ++rebarFloors;
                timed([&] { return lib_.getRBQAllEnt(t, r, f); }, rebar);
                const char* text = timed([&] { return lib_.getRBQExportQty(t, r, f); }, rebar);
                if (std::strcmp(text, "{\"value\":[]}") != 0)
                    ++withItems;
            }
        }
    }

    out_ << "civil_floors " << civilFloors << '\n'
         << "rebar_floors " << rebarFloors << '\n'
         << "getter_calls " << calls_ << '\n'
         << "quantity_answers_with_items " << withItems << '\n'
         << "getter_bytes " << bytes_ << '\n'
         << "civil_getters_ms " << ms(civilNs) << '\n'
         << "getters_ms " << ms(getterNs_) << '\n'
         << "civil_digest " << civil.result().toHex() << '\n'
         << "rebar_digest " << rebar.result().toHex() << '\n'
         << "answers_digest " << all_.result().toHex() << '\n';

    timer.restart();
    lib_.unload();
    out_ << "unload_ms " << ms(timer.nsecsElapsed()) << '\n';
    return 0;
}
