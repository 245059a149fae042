#pragma once

#include <QDialog>
#include <QImage>

#include <memory>

#include "imaging/ConvertPicture.h"
#include "imaging/Srgb8Image.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QDialogButtonBox;
struct Picture;
class Renderer;

// How a picture is imported: fit, pad colour, match terms, dithering and its
// strength, with the 32 x 24 result shown live in both views side by side,
// what a Spectrum shows and the flat colours the painter shows.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    ImportDialog(const imaging::Srgb8Image& pixels, const imaging::ImportOptions& options, QWidget* parent);
    ~ImportDialog() override;

    imaging::ImportOptions options() const;
    // A moving picture's first frame: a line says how many there are and what turns them into a tape.
    void showFrameCount(int frames);
    QLabel* framesLine() const { return frames_; }
    const imaging::CellIndices& cells() const { return cells_; }

    // For the tests.
    QComboBox* fitBox() const { return fit_; }
    QSpinBox* padBox() const { return pad_; }
    QComboBox* matchBox() const { return match_; }
    QComboBox* ditherBox() const { return dither_; }
    QDoubleSpinBox* strengthBox() const { return strength_; }
    QLabel* zxPreview() const { return zxPreview_; }
    QLabel* indexedPreview() const { return indexedPreview_; }
    QDialogButtonBox* buttons() const { return buttons_; }

private:
    void updatePreview();
    QImage viewImage(bool zx);

    imaging::Srgb8Image pixels_;
    imaging::CellIndices cells_{};
    std::unique_ptr<Picture> preview_;
    std::unique_ptr<Renderer> renderer_;
    QComboBox* fit_;
    QSpinBox* pad_;
    QComboBox* match_;
    QComboBox* dither_;
    QDoubleSpinBox* strength_;
    QLabel* zxPreview_;
    QLabel* indexedPreview_;
    QDialogButtonBox* buttons_;
    QLabel* frames_;
};
