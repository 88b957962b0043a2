#include "engine/feed/StatusPageLine.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

namespace
{
struct Picked
{
    bool found = false;
    std::string text;
    std::string error;
};

Picked Missing(const std::string& path)
{
    return {false, std::string(), path + " names nothing in the page"};
}

Picked PickJson(const nlohmann::json& document, const std::string& pointerText)
{
    nlohmann::json::json_pointer pointer;
    try
    {
        pointer = nlohmann::json::json_pointer(pointerText);
    }
    catch (const nlohmann::json::exception&)
    {
        return {false, std::string(), pointerText + " is no JSON pointer"};
    }
    if (!document.contains(pointer))
        return Missing(pointerText);
    const nlohmann::json& value = document.at(pointer);
    if (value.is_string())
        return {true, value.get<std::string>(), std::string()};
    if (value.is_number() || value.is_boolean())
        return {true, value.dump(), std::string()};
    if (value.is_null())
        return {true, std::string(), std::string()};
    return {false, std::string(), pointerText + " names no text but a JSON " +
                                      std::string(value.type_name())};
}

Picked PickXml(const pugi::xml_document& document, const std::string& expression)
{
    try
    {
        const pugi::xpath_query query(expression.c_str());
        if (query.return_type() == pugi::xpath_type_node_set)
        {
            const pugi::xpath_node_set nodes = query.evaluate_node_set(document);
            if (nodes.empty())
                return Missing(expression);
            return {true, nodes.first().node() ? nodes.first().node().text().get()
                                               : nodes.first().attribute().value(),
                    std::string()};
        }
        return {true, query.evaluate_string(document), std::string()};
    }
    catch (const pugi::xpath_exception& error)
    {
        return {false, std::string(),
                expression + " is no XPath expression (" + error.result().description() + ")"};
    }
}

std::string FirstLine(const std::string& body)
{
    return body.substr(0, body.find_first_of("\r\n"));
}

template <typename Pick>
StatusPageLine Join(const LineSelector& selector, const std::string& titleSplit, Pick pick)
{
    StatusPageLine result;
    const Picked title = pick(selector.titlePath);
    if (!title.found)
        return {false, std::string(), title.error};
    if (selector.artistPath.empty())
        return {true, title.text, std::string()};
    const Picked artist = pick(selector.artistPath);
    if (!artist.found)
        return {false, std::string(), artist.error};
    if (artist.text.empty())
        return {true, title.text, std::string()};
    return {true, artist.text + (titleSplit.empty() ? " - " : titleSplit) + title.text,
            std::string()};
}
}

StatusPageLine SelectStatusPageLine(const std::string& body, const LineSelector& selector,
                                    const std::string& titleSplit)
{
    switch (selector.language)
    {
    case SelectorLanguage::FirstLine:
        return {true, FirstLine(body), std::string()};
    case SelectorLanguage::Json:
    {
        const nlohmann::json document = nlohmann::json::parse(body, nullptr, false);
        if (document.is_discarded())
            return {false, std::string(), "the page is no JSON"};
        return Join(selector, titleSplit,
                    [&](const std::string& path) { return PickJson(document, path); });
    }
    case SelectorLanguage::Xml:
    {
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_buffer(body.data(), body.size());
        if (!parsed)
            return {false, std::string(),
                    std::string("the page is no XML (") + parsed.description() + ")"};
        return Join(selector, titleSplit,
                    [&](const std::string& path) { return PickXml(document, path); });
    }
    }
    return {};
}
