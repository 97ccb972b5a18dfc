#include "OvUninstallLogFactory.h"

#include "OvInstallLog.h"
#include "OvUninstallIniLog.h"
#include "OvUninstallXmlLog.h"
#include "PathHelpers.h"
#include "TextHelpers.h"

OvUninstallLogFactory& OvUninstallLogFactory::Instance()
{
    static OvUninstallLogFactory factory;
    return factory;
}

OvUninstallLogFactory::OvUninstallLogFactory() = default;

OvUninstallLogFactory::~OvUninstallLogFactory() = default;

OvUninstallLog* OvUninstallLogFactory::GetLog(const std::wstring& path)
{
    auto found = logs_.find(path);
    if (found != logs_.end())
        return found->second.get();

    // The suffix is whatever follows the last '.' of the whole path, so a dot in a
    // folder name alone gives no known suffix.
    const std::wstring suffix = ExtensionOf(path);
    std::unique_ptr<OvUninstallLog> log;
    if (EqualsIgnoringCase(suffix, L"isu") || EqualsIgnoringCase(suffix, L"ini")) {
        log.reset(new OvUninstallIniLog(path));
    } else if (EqualsIgnoringCase(suffix, L"xml")) {
        log.reset(new OvUninstallXmlLog(path));
    } else {
        OvInstallLog::Instance()->Warning(L"logFile's suffix is not unkown.");
    }
    // No record is remembered too, so each unknown path is reported once.
    OvUninstallLog* result = log.get();
    logs_.emplace(path, std::move(log));
    return result;
}
