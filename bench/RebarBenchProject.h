#ifndef REBAR_BENCH_PROJECT_H
#define REBAR_BENCH_PROJECT_H

#include <QString>

// Writes the databases of a large rebar project for timing: a small "ProjectData.KDB"
// and a "BarInfoData.KDB" with `elements` rebar elements spread over entity types,
// regions and floors, and `bars` bars over them (some redirected to a second owner,
// a few owned by no element). The content depends only on the counts.
class RebarBenchProject {
public:
    RebarBenchProject(int elements, int bars);

    // Writes both files into folder; false with error() set on failure.
    bool write(const QString& folder);
    const QString& error() const { return error_; }

private:
    bool writeProjectDatabase(const QString& path);
    bool writeBarDatabase(const QString& path);
    unsigned next();

    int elements_;
    int bars_;
    unsigned seed_ = 12345u;
    QString error_;
};

#endif
