/*
 * Times how long the uninstall model takes to load equal content from an INI and from an XML
 * record. Run makes a scratch folder named after the process and hands each content to RunCase,
 * which lays down both products, takes four timings a round and keeps the lowest of each. A case
 * counts only if both forms gave the same number of nodes and the expected number of sections. A
 * failed case prints no times and turns the exit code to 1, while the remaining cases still run.
 */
#include "RecordBenchRunner.h"

#include <windows.h>

#include <memory>

#include "OvUninstallIniLog.h"
#include "OvUninstallModel.h"
#include "OvUninstallXmlLog.h"
#include "PathHelpers.h"
#include "RecordBenchContent.h"
#include "RecordBenchProduct.h"

namespace {

double NowMs()
{
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// A negative best means that nothing has been timed yet: Better(-1, 5) gives 5, and Better(5, 7)
// then keeps 5.
double Better(double best, double time)
{
    return best < 0 || time < best ? time : best;
}

// The model's Load; the node count tells the two forms apart when they differ.
double TimeModelLoad(const RecordBenchProduct& product, int& nodes)
{
    OvUninstallModel model(false, product.ExecutablePath());
    // The model is constructed before the clock starts and its nodes are counted after it stops,
    // so the time covers Load alone.
    const double start = NowMs();
    model.Load();
    const double took = NowMs() - start;
    nodes = model.GetNodeCount();
    return took;
}

// What Load asks of the product's record: its section names, then per component
// section its tree-path entry and its programs.
template <class Record>
double TimeRecordAlone(const std::wstring& path, std::size_t& sections)
{
    // The clock starts before the record is constructed, so that opening it is part of the time.
    // The values looked up below are dropped, as only their cost matters.
    const double start = NowMs();
    Record record(path);
    const std::vector<std::wstring> names = record.GetSectionNames();
    for (const std::wstring& name : names) {
        // A name such as "C000>x0" is cut at its last '>' to give the entry name "C000". A section
        // without '>' is not looked up but still counts in `sections`.
        const std::size_t last = name.rfind(L'>');
        if (last == std::wstring::npos)
            continue;
        record.GetValue(name, name.substr(0, last), L"");
        record.GetValue(name, L"MainApp", L"");
    }
    const double took = NowMs() - start;
    sections = names.size();
    return took;
}

// Puts a comma before each digit that has a multiple of three digits left: in 16384 that is the
// digit at i = 2, with 5 - 2 = 3 left, giving "16,384". The test i > 0 keeps 100000 from starting
// with a comma.
std::string Thousands(int number)
{
    std::string digits = std::to_string(number), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

} // namespace

RecordBenchRunner::RecordBenchRunner(int rounds, std::vector<int> sizes, int ampersands, std::FILE* out)
    : rounds_(rounds), sizes_(std::move(sizes)), ampersands_(ampersands), out_(out)
{}

// On false, `best` may hold times from earlier rounds, so the caller must not print it.
bool RecordBenchRunner::RunCase(const std::string& label, const RecordBenchContent& content, Times& best)
{
    const std::string ini = content.IniBytes(), xml = content.XmlBytes();
    for (int round = 1; round <= rounds_; ++round) {
        // serial_ runs on across rounds and cases, so no name comes twice in one run; the suffixes
        // "i" and "x" keep the two products of a round apart.
        const std::wstring name =
            L"RecordsBench" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++serial_);
        RecordBenchProduct iniProduct(folder_, name + L"i", RecordBenchProduct::Format::kIni, ini);
        RecordBenchProduct xmlProduct(folder_, name + L"x", RecordBenchProduct::Format::kXml, xml);
        if (!iniProduct.Ready() || !xmlProduct.Ready()) {
            std::fprintf(out_, "%s: the products could not be laid down\n", label.c_str());
            return false;
        }
        int iniNodes = 0, xmlNodes = 0;
        best.iniModel = Better(best.iniModel, TimeModelLoad(iniProduct, iniNodes));
        best.xmlModel = Better(best.xmlModel, TimeModelLoad(xmlProduct, xmlNodes));
        std::size_t iniSections = 0, xmlSections = 0;
        best.iniRecord =
            Better(best.iniRecord, TimeRecordAlone<OvUninstallIniLog>(iniProduct.RecordPath(), iniSections));
        best.xmlRecord =
            Better(best.xmlRecord, TimeRecordAlone<OvUninstallXmlLog>(xmlProduct.RecordPath(), xmlSections));
        // Equal node counts are not enough: two loads that found nothing would agree as well,
        // hence the test for zero.
        if (iniNodes != xmlNodes || iniNodes == 0 || iniSections != content.SectionCount()
            || xmlSections != content.SectionCount()) {
            std::fprintf(out_, "%s: the forms differ: %d and %d nodes, %u and %u sections of %u\n", label.c_str(),
                         iniNodes, xmlNodes, static_cast<unsigned>(iniSections), static_cast<unsigned>(xmlSections),
                         static_cast<unsigned>(content.SectionCount()));
            return false;
        }
    }
    return true;
}

void RecordBenchRunner::Print(const std::string& label, const Times& t)
{
    std::fprintf(out_, "%-34s %10.1f %10.1f %7.2f   %10.1f %10.1f %7.2f\n", label.c_str(), t.iniModel, t.xmlModel,
                 t.xmlModel / t.iniModel, t.iniRecord, t.xmlRecord, t.xmlRecord / t.iniRecord);
    std::fflush(out_);
}

int RecordBenchRunner::Run()
{
    folder_ = TempFolder() + L"records-bench-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    if (!CreateDirectoryW(folder_.c_str(), nullptr)) {
        std::fprintf(out_, "cannot create the scratch folder\n");
        return 1;
    }
    std::fprintf(out_, "best of %d rounds, ms        model Load: %10s %10s %7s   record alone: %6s %10s %7s\n", rounds_,
                 "INI", "XML", "XML/INI", "INI", "XML", "XML/INI");
    int rc = 0;
    std::vector<Times> growth;
    for (int size : sizes_) {
        Times best;
        const std::string label = Thousands(size) + " components";
        if (!RunCase(label, RecordBenchContent::Components(size), best)) {
            rc = 1;
            continue;
        }
        Print(label, best);
        growth.push_back(best);
    }
    const struct {
        const char* label;
        RecordBenchContent::XmlTexts texts;
    } ampersandCases[] = {
        {" \"&\" in one text", RecordBenchContent::XmlTexts::kRaw},
        {" \"&amp;\" in one text", RecordBenchContent::XmlTexts::kEscapedOnce},
        {" \"&amp;amp;\" in one text", RecordBenchContent::XmlTexts::kEscapedTwice},
    };
    for (const auto& c : ampersandCases) {
        Times best;
        const std::string label = Thousands(ampersands_) + " x" + c.label;
        if (!RunCase(label, RecordBenchContent::Ampersands(ampersands_, c.texts), best)) {
            rc = 1;
            continue;
        }
        Print(label, best);
    }
    // The ratios pair the first and last times with the first and last sizes, which holds only if
    // no size failed and was left out of `growth`. From 1000 to 16384 components the line shows
    // x16.4.
    if (growth.size() >= 2 && growth.size() == sizes_.size()) {
        const Times& a = growth.front();
        const Times& b = growth.back();
        const double entries = static_cast<double>(sizes_.back()) / sizes_.front();
        std::fprintf(
            out_,
            "growth %s -> %s components (x%.1f): model Load INI x%.1f, XML x%.1f; record alone INI x%.1f, XML x%.1f\n",
            Thousands(sizes_.front()).c_str(), Thousands(sizes_.back()).c_str(), entries, b.iniModel / a.iniModel,
            b.xmlModel / a.xmlModel, b.iniRecord / a.iniRecord, b.xmlRecord / a.xmlRecord);
    }
    // This removes only an empty folder; the products of each round have deleted their records by
    // now.
    RemoveDirectoryW(folder_.c_str());
    return rc;
}
