#include "OvUninstallXmlLog.h"

#include <windows.h>

#include "FileHelpers.h"
#include "OvXmlDocument.h"

namespace {

const wchar_t kRoot[] = L"ALL";
const wchar_t kEntry[] = L"Entry";
const wchar_t kCaption[] = L"Caption";
const wchar_t kGuid[] = L"GUID";

std::wstring Decoded(const std::wstring& text) { return OvXmlDocument::DecodeText(text); }

std::wstring Upper(std::wstring text) {
  if (!text.empty()) CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
  return text;
}

}  // namespace

OvUninstallXmlLog::OvUninstallXmlLog(const std::wstring& path) : path_(path), document_(new OvXmlDocument()) {
  if (FileExists(path_)) {
    document_->Load(path_);
  } else {
    document_->SetDoc(L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
  }
}

OvUninstallXmlLog::~OvUninstallXmlLog() = default;

bool OvUninstallXmlLog::FindEntry(const std::wstring& section) {
  document_->ResetPos();
  if (!document_->FindElem(kRoot)) return false;
  document_->IntoElem();
  while (document_->FindElem(kEntry)) {
    if (Decoded(document_->GetAttrib(kCaption)) == section || Decoded(document_->GetAttrib(kGuid)) == section)
      return true;
  }
  return false;
}

void OvUninstallXmlLog::OpenSection(const std::wstring& section) {
  // Starting from the top keeps a second OpenSection from nesting inside the
  // previous section.
  document_->ResetPos();
  if (!document_->FindElem(kRoot)) document_->AddElem(kRoot);
  document_->IntoElem();
  // Inside a level with no current element, the new one goes at the end.
  document_->AddElem(kEntry);
  document_->SetAttrib(kCaption, section);
  document_->SetAttrib(kGuid, section);
  document_->IntoElem();
}

std::wstring OvUninstallXmlLog::GetValue(const std::wstring& section, const std::wstring& key,
                                         const std::wstring& defaultValue) {
  if (!FindEntry(section)) return defaultValue;
  while (document_->FindChildElem()) {
    if (Decoded(document_->GetChildData()) == key) return Decoded(document_->GetChildTagName());
  }
  return defaultValue;
}

void OvUninstallXmlLog::SetValue(const std::wstring& key, const std::wstring& value) {
  // Component data is stored under its own name; actions are named by their kind.
  if (key == L"MainApp" || key == kGuid) {
    document_->AddElem(OvXmlDocument::EncodeText(key), OvXmlDocument::EncodeText(value));
  } else {
    document_->AddElem(OvXmlDocument::EncodeText(value), OvXmlDocument::EncodeText(key));
  }
}

std::vector<std::wstring> OvUninstallXmlLog::GetSectionEntries(const std::wstring& section) {
  std::vector<std::wstring> entries;
  if (!FindEntry(section)) return entries;
  while (document_->FindChildElem())
    entries.push_back(Decoded(document_->GetChildData()) + L"=" + Decoded(document_->GetChildTagName()));
  return entries;
}

std::vector<std::wstring> OvUninstallXmlLog::GetSectionNames() {
  std::vector<std::wstring> names;
  document_->ResetPos();
  if (!document_->FindElem(kRoot)) return names;
  document_->IntoElem();
  while (document_->FindElem(kEntry)) names.push_back(Decoded(document_->GetAttrib(kGuid)));
  return names;
}

bool OvUninstallXmlLog::IsEmpty() {
  document_->ResetPos();
  if (!document_->FindElem(kRoot)) return true;
  document_->IntoElem();
  return !document_->FindElem(kEntry);
}

void OvUninstallXmlLog::Save() { document_->Save(path_); }

void OvUninstallXmlLog::RemoveSection(const std::wstring& section) {
  if (FindEntry(section)) document_->RemoveElem();
}

std::wstring OvUninstallXmlLog::GetRealIdent(const std::wstring& ident, const std::wstring& /*caption*/,
                                             bool& /*is64Bit*/) {
  const std::wstring::size_type cut = ident.rfind(L'>');
  const std::wstring key = Upper(cut == std::wstring::npos ? ident : ident.substr(0, cut));
  if (key.empty()) return std::wstring();
  document_->ResetPos();
  if (!document_->FindElem(kRoot)) return std::wstring();
  document_->IntoElem();
  while (document_->FindElem(kEntry)) {
    for (const wchar_t* attribute : {kCaption, kGuid}) {
      const std::wstring value = Decoded(document_->GetAttrib(attribute));
      if (!value.empty() && Upper(value).find(key) != std::wstring::npos) return value;
    }
  }
  return std::wstring();
}

bool OvUninstallXmlLog::IsXmlFormat() { return true; }

std::size_t OvUninstallXmlLog::GetEntryCount(const std::wstring& section) {
  std::size_t count = 0;
  if (!FindEntry(section)) return 0;
  while (document_->FindChildElem()) ++count;
  return count;
}
