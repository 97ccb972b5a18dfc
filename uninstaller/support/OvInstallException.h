#pragma once
// The uninstaller's own error type. Error-information items are attached at the
// throw (tag_err_msg, tag_err_no); catchers read them with boost::get_error_info.
#include <exception>
#include <string>

#include <boost/exception/exception.hpp>
#include <boost/exception/info.hpp>

typedef boost::error_info<struct tag_err_msg_, std::wstring> tag_err_msg;
typedef boost::error_info<struct tag_err_no_, int> tag_err_no;

class OvInstallException : public virtual std::exception, public virtual boost::exception {};
