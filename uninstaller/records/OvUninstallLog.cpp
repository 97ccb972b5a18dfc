/*
 * Defines the virtual destructor through which records are deleted by base type.
 */
#include "OvUninstallLog.h"

OvUninstallLog::~OvUninstallLog() = default;
