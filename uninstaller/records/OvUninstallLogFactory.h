#pragma once
// Opens install records by path and keeps each one, once, until the process
// ends, so the model and the engine share one in-memory record per file.
#include <map>
#include <memory>
#include <string>

#include "OvUninstallLog.h"

class OvUninstallLogFactory {
public:
    // The process-wide factory, created on first use and never replaced.
    static OvUninstallLogFactory& Instance();

    OvUninstallLogFactory();
    virtual ~OvUninstallLogFactory();
    OvUninstallLogFactory(const OvUninstallLogFactory&) = delete;
    OvUninstallLogFactory& operator=(const OvUninstallLogFactory&) = delete;

    // The record for `path` (a full file path): INI for paths ending in "isu" or
    // "ini", XML for "xml", in any letter case; null for any other path, with one
    // warning per path. The same path string always gives the same object; paths
    // are compared exactly, so another spelling of the file is another record.
    // The factory keeps ownership; callers treat null as an empty record.
    OvUninstallLog* GetLog(const std::wstring& path);

private:
    std::map<std::wstring, std::unique_ptr<OvUninstallLog>> logs_;
};
