#pragma once

#include <string>

// A large product for the uninstall benchmark, laid out as an installer leaves it:
// files in folders, registry values in keys, one INI record of components naming
// all of them, and the product's Uninstall key. Beside it, a plain list of the same
// items for the bare program that deletes them with the same Windows calls.
class BenchProduct {
public:
    struct Size {
        int components = 200;
        int foldersPerComponent = 10; // the component's folder and its subfolders
        int filesPerComponent = 100;
        int valuesPerComponent = 25;
    };

    BenchProduct(const std::wstring& root, const std::wstring& productKey);

    // Creates everything; false with a message on standard error when it cannot.
    bool LayDown(const Size& size);
    // Deletes every file, folder, value and key of the list, then the record and the
    // Uninstall key, with the calls the uninstaller makes at least. Returns the
    // number of items that could not be deleted.
    int DeleteBare() const;
    // The same on a second thread, while this one waits for it in a message loop as
    // the uninstaller's user-interface thread waits for its workers: the share the
    // platform charges for working on a thread.
    int DeleteBareOnThread() const;

    std::wstring RecordPath() const;
    std::wstring ListPath() const;

private:
    std::wstring root_;
    std::wstring productKey_;
};
