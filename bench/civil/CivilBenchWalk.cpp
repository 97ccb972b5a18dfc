/*
 * Measures the civil getters alone, descending from types to regions to floors by the ids in each
 * listing. A local lambda times each call and keeps the totals, which live inside the run, so a
 * later run starts from zero. One timer serves load, getters and unload in turn, so each reading
 * is taken before the next restart.
 */
#include "CivilBenchWalk.h"

#include "ExportLibrary.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <cstring>

namespace {
QList<int> listingIds(const char* text)
{
    // Text that is not a JSON object yields no ids, and the loop over them does not run.
    QList<int> ids;
    const QJsonObject obj = QJsonDocument::fromJson(QByteArray(text)).object();
    // Keys come out sorted as strings, so 10 precedes 2.
    for (auto it = obj.begin(); it != obj.end(); ++it)
        ids.append(it.key().toInt());
    return ids;
}

double ms(qint64 ns)
{
    return ns / 1e6;
}
}

CivilBenchWalk::CivilBenchWalk(ExportLibrary& library, QTextStream& out) : lib_(library), out_(out) {}

int CivilBenchWalk::run(const QString& projectFile)
{
    QElapsedTimer timer;
    const QByteArray file = projectFile.toLocal8Bit();
    timer.start();
    const int code = lib_.load(file.constData(), "");
    const qint64 loadNs = timer.nsecsElapsed();
    out_ << "load_code " << code << '\n' << "load_ms " << ms(loadNs) << '\n';
    if (code != 0) {
        // Unload is called after a failed load too, before the code is handed back.
        lib_.unload();
        return code;
    }

    // Each getter's time is taken on its own, so parsing the listings is not counted.
    qint64 getterNs = 0;
    qint64 bytes = 0;
    int floors = 0, calls = 0, nonEmpty = 0;
    auto timed = [&](auto&& call) {
        timer.restart();
        const char* text = call();
        getterNs += timer.nsecsElapsed();
        ++calls;
        // The length is measured after the clock is read, so it adds nothing to getterNs.
        bytes += qint64(std::strlen(text));
        return text;
    };
    const char* types = timed([&] { return lib_.getCVQALLEntType(); });
    for (int t : listingIds(types)) {
        const char* regions = timed([&] { return lib_.getCVQALLRegion(t); });
        for (int r : listingIds(regions)) {
            const char* floorList = timed([&] { return lib_.getCVQAllFloor(t, r); });
            for (int f : listingIds(floorList)) {
                ++floors;
                timed([&] { return lib_.getCVQAllEnt(t, r, f); });
                for (QtxText3Fn q : {lib_.getCVQBQWorkQty, lib_.getCVQNormWorkQty, lib_.getCVQReportQty}) {
                    const char* text = timed([&] { return q(t, r, f); });
                    // Only this exact text counts as empty; a floor can add up to three.
                    if (std::strcmp(text, "{\"value\":[]}") != 0)
                        ++nonEmpty;
                }
            }
        }
    }
    out_ << "floor_nodes " << floors << '\n'
         << "getter_calls " << calls << '\n'
         << "quantity_answers_with_items " << nonEmpty << '\n'
         << "getter_bytes " << bytes << '\n'
         << "getters_ms " << ms(getterNs) << '\n';

    timer.restart();
    lib_.unload();
    out_ << "unload_ms " << ms(timer.nsecsElapsed()) << '\n';
    return 0;
}
