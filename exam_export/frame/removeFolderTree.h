#ifndef QTX_REMOVE_FOLDER_TREE_H
#define QTX_REMOVE_FOLDER_TREE_H

#include <QString>

// Removes a folder with everything in it, read-only files included. Returns true
// when the folder could be listed (whether or not every entry went), false when it
// could not and nothing was removed. Links inside the folder are removed as links;
// what they point to is never entered or touched.
bool removeFolderTree(const QString& path);

#endif
