#ifndef CIVIL_BENCH_PROJECT_H
#define CIVIL_BENCH_PROJECT_H

#include <QString>

// Writes the databases of a large civil project (ProjectData.KDB and Quantity.KDB) for
// timing the export library. The content is fixed by the sizes alone, so two runs with the
// same sizes give the same files.
class CivilBenchProject {
public:
    struct Sizes {
        int elements = 50000;
        int floors = 200;
        int regions = 4;
        int entityTypes = 12;
        int workRows = 500000; // split evenly between the bill-of-quantities and norm tables
        int reportRows = 200000;
        int workKeys = 20000; // distinct description/code pairs per work table
    };

    explicit CivilBenchProject(const Sizes& sizes);

    // Writes both databases into folder (which must exist). False with error() set on failure.
    bool write(const QString& folder);
    const QString& error() const { return error_; }

private:
    bool writeProjectDatabase(const QString& path);
    bool writeQuantityDatabase(const QString& path);
    bool fail(const QString& what, const QString& why);

    Sizes sizes_;
    QString error_;
};

#endif
