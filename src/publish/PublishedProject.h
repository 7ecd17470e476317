#pragma once

#include <optional>

#include <QString>

#include "project/Project.h"
#include "project/SaverKind.h"

// What the distribute dialog needs of the editor that holds the project.
class PublishedProject {
public:
    virtual ~PublishedProject() = default;

    // The kind of the page open now; none on the music page.
    virtual std::optional<SaverKind> publishedKind() const = 0;
    virtual Project project() const = 0;
    virtual QString projectPath() const = 0;
    // Empties the slide list: a saver of another kind carries no slides.
    virtual void clearSlides() = 0;
    // Saves the project, to `pathIfUntitled` when it has no file yet.
    virtual void saveProject(const QString& pathIfUntitled) = 0;
};
