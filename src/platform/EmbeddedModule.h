#pragma once

#include <QString>

// Parts of the program that bring large libraries with them (the web engine, libheif with its
// codecs, GStreamer's discoverer) live in modules built into the executable as resources: an
// installed saver is a copy of the executable alone. Each module is loaded from memory the first
// time its part is needed, so that a run that never needs it never loads its libraries.
namespace platform {

// The address of `symbol` in the module stored as resource `resource`; nullptr and the reason in
// `*problem` when the module is missing or cannot be loaded (a library it needs is not installed).
void* loadEmbeddedModule(const QString& resource, const char* symbol, QString* problem);

// A module's entry point, typed, with the reason it is missing.
template <typename Entry>
struct ModuleEntry {
    Entry entry = nullptr;
    QString problem;

    ModuleEntry(const QString& resource, const char* symbol)
    {
        entry = reinterpret_cast<Entry>(loadEmbeddedModule(resource, symbol, &problem));
    }
};

} // namespace platform
