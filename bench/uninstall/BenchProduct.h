#pragma once

#include <string>

// A large product for the uninstall benchmark, laid out as an installer leaves it:
// files in folders, registry values in keys, one INI record of components naming
// all of them, and the product's Uninstall key; a few components also added a piece
// to a system environment value, wrote INI values and name a program to run at
// uninstall (the entries a rerun must not repeat, whose record saves are timed
// with them). Beside it, a plain list of the same items for the bare program that
// undoes them with the same Windows calls.
class BenchProduct {
public:
    struct Size {
        int components = 200;
        int foldersPerComponent = 10; // the component's folder and its subfolders
        int filesPerComponent = 100;
        int valuesPerComponent = 25;
        // Every so many components (the first included) also has an environment
        // value, INI values and a program run at uninstall.
        int settingsEvery = 50;
        int iniValuesPerSettings = 3;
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
    // The settings entries of component `ident`, laid down, recorded and listed.
    bool LaySettings(const std::wstring& ident, const Size& size, std::string& record, std::string& list) const;
    std::wstring SettingsFolder() const;

    std::wstring root_;
    std::wstring productKey_;
};
