#pragma once
// Runs the benchmark cases: for each, the same content as an INI and as an XML
// record, loaded by a fresh model in every round (records are cached per path, so
// each round lays down products of new names), and the record's own share timed
// apart: opening it and answering the lookups the model makes. Prints the best
// round of each, in milliseconds.
#include <cstdio>
#include <string>
#include <vector>

class RecordBenchContent;

class RecordBenchRunner {
public:
    RecordBenchRunner(int rounds, std::vector<int> sizes, int ampersands, std::FILE* out);
    // 0 when every case loaded the same components from both forms.
    int Run();

private:
    struct Times {
        double iniModel = -1, xmlModel = -1, iniRecord = -1, xmlRecord = -1;
    };
    bool RunCase(const std::string& label, const RecordBenchContent& content, Times& best);
    void Print(const std::string& label, const Times& times);

    int rounds_;
    std::vector<int> sizes_;
    int ampersands_;
    std::FILE* out_;
    std::wstring folder_;
    int serial_ = 0;
};
