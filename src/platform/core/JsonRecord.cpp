#include "platform/core/JsonRecord.h"

#include "platform/core/FieldJson.h"

namespace pb {

namespace {

/// Reads a flat record straight from the parser's events, without building a document: the save
/// record is read often and is one object of scalars. A member holding a list or an object makes
/// the reader give up, and the caller falls back to the document path.
class FlatReader : public nlohmann::json_sax<nlohmann::json> {
  public:
    FlatReader(const TypeInfo& type, void* record, JsonReadResult& result)
        : type_(type), record_(record), result_(result) {}

    bool sawComposite = false;
    bool topIsObject = false;

    bool null() override { return Scalar(nullptr); }
    bool boolean(bool v) override { return Scalar(v); }
    bool number_integer(number_integer_t v) override { return Scalar(v); }
    bool number_unsigned(number_unsigned_t v) override { return Scalar(v); }
    bool number_float(number_float_t v, const string_t&) override { return Scalar(v); }
    bool string(string_t& v) override { return Scalar(v); }
    bool binary(binary_t&) override { return Scalar(nullptr); }
    bool start_object(std::size_t) override {
        if (depth_ == 0) topIsObject = true;
        if (depth_ >= 1) return Composite();
        ++depth_;
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override { return depth_ == 0 ? false : Composite(); }
    bool end_array() override { return true; }
    bool key(string_t& k) override {
        key_ = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    bool Composite() {
        sawComposite = true;
        return false;
    }
    template <class T>
    bool Scalar(T&& v) {
        if (depth_ != 1) return false;  // a bare scalar is not a record
        if (const FieldInfo* f = type_.FindField(key_))
            pending_.push_back({f, nlohmann::json(std::forward<T>(v))});
        return true;
    }

  public:
    /// Applies the members read, once the whole text has parsed.
    void Apply() {
        for (auto& [f, value] : pending_) {
            std::string error;
            if (!FieldJson::Read(*f, f->address(record_), value, error, nullptr, f->name, nullptr))
                result_.fieldProblems.push_back(f->name + ": " + error);
        }
    }

  private:
    std::vector<std::pair<const FieldInfo*, nlohmann::json>> pending_;

    const TypeInfo& type_;
    void* record_;
    JsonReadResult& result_;
    std::string key_;
    int depth_ = 0;
};

}  // namespace

std::string JsonRecord::WriteType(const TypeInfo& type, const void* record) {
    std::string out;
    out.reserve(64 * type.fields.size());
    out += '{';
    bool first = true;
    for (const FieldInfo& f : type.fields) {
        if (!first) out += ',';
        first = false;
        FieldJson::AppendText(out, f.name);
        out += ':';
        FieldJson::AppendCompact(out, f, f.address(const_cast<void*>(record)));
    }
    out += '}';
    return out;
}

JsonReadResult JsonRecord::ReadType(const TypeInfo& type, std::string_view text, void* record) {
    JsonReadResult result;
    // One pass over the text; the members are applied only if all of it parses, so a damaged
    // text never half-changes the record.
    FlatReader reader(type, record, result);
    const bool complete = nlohmann::json::sax_parse(text, &reader);
    if (complete) {
        result.parsed = true;
        reader.Apply();
        return result;
    }
    if (!reader.sawComposite) {
        result.error = reader.topIsObject ? "not valid JSON" : "not a JSON object";
        if (!reader.topIsObject && !nlohmann::json::accept(text)) result.error = "not valid JSON";
        return result;
    }

    // A member holds a list or an object: read the whole document the slower way.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        result.error = "not valid JSON";
        return result;
    }
    result.parsed = true;
    // Member by member, so one bad member leaves only its own field at its old value.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const FieldInfo* f = type.FindField(it.key());
        if (!f) continue;
        std::string error;
        if (!FieldJson::Read(*f, f->address(record), it.value(), error, nullptr, it.key(), nullptr))
            result.fieldProblems.push_back(it.key() + ": " + error);
    }
    return result;
}

}  // namespace pb
