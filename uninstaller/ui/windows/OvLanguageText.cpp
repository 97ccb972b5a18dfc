#include "OvLanguageText.h"

#include <boost/format.hpp>

#include "CPaintManagerUI.h"

std::wstring OvLanguageText::Get(int id) {
  const wchar_t* text = CPaintManagerUI::GetMultiLanguageString(id);
  return text ? std::wstring(text) : std::wstring();
}

std::wstring OvLanguageText::Format(int id, const std::wstring& value) {
  const std::wstring pattern = Get(id);
  try {
    return (boost::wformat(pattern) % value).str();
  } catch (const boost::io::format_error&) {
    return pattern;
  }
}
