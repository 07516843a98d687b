// A document whose parameters are one record described by a layout (RecordLayout.h): the record, its
// window built from the kind's layout with the uic class `Form`, the fields moved to and from their
// controls by name, the integrator sheet where the kind uses one, the file image, and the names and
// values of scripted runs. A subclass adds its argument vector, its report, its results, and only the
// controls that are more than a field (a selector, a toggle that enables other fields, tabs).
#pragma once

#include "FineTunePanel.h"
#include "OrvaneDocument.h"
#include "RecordForm.h"
#include "Resources.h"

#include <QPushButton>

#include <memory>
#include <string>

template <class Record, class Form> class RecordDocument : public OrvaneDocument {
public:
    Record params;

    RecordDocument() : params(newRecord()) {}

    void setupParametersWindow(QWidget* content) override {
        initOrvaneResources();
        ui = std::make_unique<Form>();
        ui->setupUi(content);
        if (kind().usesIntegratorSheet) {
            // The sheet belongs to the parameters window; what counts is what OK confirms.
            _fineTunePanel = new FineTunePanel(content->window());
            QObject::connect(_fineTunePanel, &FineTunePanel::settingsChanged, this,
                             [this] { setModified(true); });
            if (auto* button = content->findChild<QPushButton*>(QStringLiteral("integratorSettingsButton")))
                QObject::connect(button, &QPushButton::clicked, _fineTunePanel,
                                 &FineTunePanel::showFineTunePanel);
        }
        _form.attach(content, RecordForm::fieldsOf(Record::layout, params), _fineTunePanel);
        setupControls();
    }

    void synchronizeParamsToUserInterface() override {
        if (!ui)
            return;
        _form.read();
        if constexpr (requires { params.deriveMultipleTrials(); })
            params.deriveMultipleTrials();
        readControls();
    }

    void synchronizeUserInterfaceToParams() override {
        if (!ui)
            return;
        _form.show();
        showControls();
    }

    QByteArray dataOfType(const QString&) override {
        synchronizeParamsToUserInterface();
        return byteArray(params.toBytes());
    }

    bool readFromData(const QByteArray& data, const QString&, QString* error) override {
        std::string why;
        const auto read =
            Record::fromBytes(std::string_view(data.constData(), std::size_t(data.size())), &why);
        if (!read) {
            if (error)
                *error = QString::fromStdString(why);
            return false;
        }
        params = *read;
        synchronizeUserInterfaceToParams();
        return true;
    }

    std::optional<orvane::WorkRefusal> workRefusal() const override {
        if constexpr (requires { params.workRefusal(); })
            return params.workRefusal();
        else
            return std::nullopt;
    }

    qsizetype minimumFileSize() const override { return qsizetype(Record::kByteSize); }
    // The record is the file's first bytes; what follows is never read.
    qsizetype largestFileSize() const override { return qsizetype(Record::kByteSize); }
    bool readsLongerFiles() const override { return true; }

    QStringList batchParameterNames() const override {
        return stringList(Record::fieldNames()) + extraBatchParameterNames();
    }

    bool setBatchParameter(const QString& name, const QString& value, QString* error) override {
        if (extraBatchParameterNames().contains(name))
            return setExtraBatchParameter(name, value, error);
        std::string why;
        if (params.setField(name.toStdString(), value.toStdString(), &why))
            return true;
        if (error)
            *error = QString::fromStdString(why);
        return false;
    }

    FineTunePanel* fineTunePanel() const { return _fineTunePanel; }

protected:
    // A new document's record: the record's own newDocument() where it has one (a clock seed).
    static Record newRecord() {
        if constexpr (requires { Record::newDocument(); })
            return Record::newDocument();
        else
            return Record{};
    }

    // The controls that are more than a field: made once, read after the fields, shown after them.
    virtual void setupControls() {}
    virtual void readControls() {}
    virtual void showControls() {}

    // Window-only choices a scripted run may set (set on their controls, which the calculation reads).
    virtual QStringList extraBatchParameterNames() const { return {}; }
    virtual bool setExtraBatchParameter(const QString& name, const QString& value, QString* error) {
        return OrvaneDocument::setBatchParameter(name, value, error);
    }

    std::unique_ptr<Form> ui;

private:
    RecordForm _form;
    FineTunePanel* _fineTunePanel = nullptr;
};
