#pragma once
// varnock-cli's JSON output read by a test, and when it is JSON kept (in the
// folder VARNOCK_CLI_JSON_DIR) for the schema check that runs after every test.

#include <QByteArray>
#include <QJsonDocument>

QJsonDocument CliJson(const QByteArray& Output, QJsonParseError* Error = nullptr);
