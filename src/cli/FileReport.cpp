#include "FileReport.h"

#include "VxSnippets.h"

namespace {

QByteArray JsonString(const QString& text) {
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20)
                    out += QByteArray("\\u00") + QByteArray::number(c, 16).rightJustified(2, '0');
                else
                    out += c;
        }
    }
    return out + "\"";
}

QByteArray JsonBool(bool value) { return value ? "true" : "false"; }

// Keys in the order given, so the output reads the same every time.
class JsonObject {
public:
    JsonObject& add(const char* key, const QByteArray& jsonValue) {
        if (!FText.isEmpty()) FText += ", ";
        FText += JsonString(QLatin1String(key)) + ": " + jsonValue;
        return *this;
    }
    QByteArray text() const { return "{" + FText + "}"; }

private:
    QByteArray FText;
};

template <typename T, typename ToJson>
QByteArray JsonArray(const T& items, ToJson toJson) {
    QByteArray text = "[";
    bool first = true;
    for (const auto& item : items) {
        if (!first) text += ", ";
        text += toJson(item);
        first = false;
    }
    return text + "]";
}

const char* FailureName(FileReport::Failure failure) {
    switch (failure) {
        case FileReport::Failure::Open:
            return "open";
        case FileReport::Failure::Analysis:
            return "analysis";
        case FileReport::Failure::Aborted:
            return "aborted";
        case FileReport::Failure::Repair:
            return "repair";
        case FileReport::Failure::None:
            break;
    }
    return "";
}

QByteArray GapJson(const GapReport& gap) {
    return JsonObject()
        .add("start", JsonString(gap.start))
        .add("end", JsonString(gap.end))
        .add("start_ms", QByteArray::number(gap.startMs))
        .add("end_ms", QByteArray::number(gap.endMs))
        .add("marked", JsonBool(gap.marked))
        .text();
}

QByteArray ReportJson(const FileReport& report) {
    JsonObject object;
    object.add("file", JsonString(report.file)).add("ok", JsonBool(report.ok()));
    if (!report.ok() && report.failure != FileReport::Failure::Repair) {
        return object.add("error", JsonString(QLatin1String(FailureName(report.failure))))
            .add("message", JsonString(report.message))
            .text();
    }
    object.add("clusters", QByteArray::number(report.clusters))
        .add("gaps", JsonArray(report.gaps, GapJson))
        .add("split", JsonString(report.split))
        .add("timestamp_files", JsonArray(report.timestampFiles, JsonString));
    if (report.repairAsked) {
        if (!report.output.isEmpty()) object.add("output", JsonString(report.output));
        object.add("fixed", JsonBool(report.fixed));
    }
    if (report.failure == FileReport::Failure::Repair) {
        object.add("error", JsonString(QStringLiteral("repair")))
            .add("message", JsonString(report.message));
    }
    return object.text();
}

}  // namespace

QByteArray JsonReports(const std::vector<FileReport>& reports) {
    return JsonArray(reports, ReportJson) + "\n";
}

QByteArray PlainReport(const FileReport& report) {
    QByteArray text = report.file.toUtf8() + "\n";
    if (!report.ok() && report.failure != FileReport::Failure::Repair) {
        return text + "  error: " + report.message.toUtf8() + "\n";
    }
    text += "  " + CountText(report.clusters) + (report.clusters == 1 ? " cluster" : " clusters") +
            " analysed\n";
    if (report.gaps.empty()) {
        text += "  no gap\n";
    } else {
        text += "  " + QByteArray::number(qsizetype(report.gaps.size())) +
                (report.gaps.size() == 1 ? " gap:\n" : " gaps:\n");
        for (const GapReport& gap : report.gaps) {
            text += "    " + gap.start.toUtf8() + " - " + gap.end.toUtf8() +
                    (gap.marked ? "  (longer than the tolerance)\n" : "\n");
        }
    }
    if (!report.timestampFiles.isEmpty()) {
        text += "  timestamp files:\n";
        for (const QString& file : report.timestampFiles) text += "    " + file.toUtf8() + "\n";
    }
    if (report.fixed) text += "  repaired into " + report.output.toUtf8() + "\n";
    if (report.failure == FileReport::Failure::Repair)
        text += "  repair failed: " + report.message.toUtf8() + "\n";
    return text;
}
