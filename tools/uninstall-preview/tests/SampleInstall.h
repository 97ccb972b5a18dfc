#pragma once

#include <string>
#include <vector>

// The bundled sample products laid down in this Wine prefix as an installer would
// leave them: the files of the sample's drive_c copied to C:\, the previewer beside
// each product record under the product's key name, the stand-in program at every
// path of programs.txt, and products.reg imported with the 32-bit regedit.
// Destruction takes it all away again: remove-products.reg, the files it created,
// the files it replaced put back, the folders it created.
class SampleInstall {
public:
    // `samples` is the sample folder; `programs` the folder holding the previewer
    // and the stand-in program.
    SampleInstall(const std::wstring& samples, const std::wstring& programs);
    ~SampleInstall();
    SampleInstall(const SampleInstall&) = delete;
    SampleInstall& operator=(const SampleInstall&) = delete;

    // Full path of the previewer copied under `productKey`, beside its record.
    std::wstring Previewer(const std::wstring& productKey) const;

private:
    void CopyTree(const std::wstring& from, const std::wstring& to);
    void CopyFileTo(const std::wstring& from, const std::wstring& to);
    void CreateFolders(const std::wstring& folder);

    std::wstring samples_;
    std::vector<std::wstring> createdFiles_;
    std::vector<std::wstring> createdFolders_;
    std::vector<std::pair<std::wstring, std::string>> replacedFiles_;
    std::vector<std::pair<std::wstring, std::wstring>> previewers_; // key, path
};
