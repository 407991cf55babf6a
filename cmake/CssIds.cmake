# Writes the named property and keyword ids of the CSS dictionary's table
# (markup/data/css-dictionary.txt, the source dicgen builds CSS.dic from) as a
# header, so that code compares names, not numbers.
#
# A property's name is kProp and its name in capitalised words
# (stroke-linecap: kPropStrokeLinecap); a keyword's is kKeyword and its text
# the same way (round: kKeywordRound, 100: kKeyword100). A word with an id in
# more than one of the table's runs keeps the plain name for its lowest id;
# its id in the CSS2 and SVG run (255-400) adds "Css2" (none 331:
# kKeywordNoneCss2), one in the later run "Later".
function(_svgfilter_css_words text out)
  string(REPLACE "-" ";" parts "${text}")
  set(word "")
  foreach(part IN LISTS parts)
    string(SUBSTRING "${part}" 0 1 first)
    string(SUBSTRING "${part}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    string(APPEND word "${first}${rest}")
  endforeach()
  set(${out} "${word}" PARENT_SCOPE)
endfunction()

function(svgfilter_write_css_ids table header)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} lines)
  set(properties "")
  set(last_property 0)
  set(keyword_ids "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^#" OR line STREQUAL "")
      continue()
    elseif(line MATCHES "^([0-9]+) +([a-z-]+) ")
      set(id ${CMAKE_MATCH_1})
      _svgfilter_css_words("${CMAKE_MATCH_2}" word)
      string(APPEND properties "    kProp${word} = ${id},\n")
      if(id GREATER last_property)
        set(last_property ${id})
      endif()
    elseif(line MATCHES "^ ")
      # Keyword lines: "ID TEXT" or "ID TEXT=NUMBER" pairs, "*" marking the
      # initial keyword, "@NAME" naming a set.
      string(STRIP "${line}" line)
      string(REGEX REPLACE " +" ";" tokens "${line}")
      set(pending "")
      foreach(token IN LISTS tokens)
        if(pending STREQUAL "" AND token MATCHES "^\\*?([0-9]+)$")
          set(pending ${CMAKE_MATCH_1})
        elseif(NOT pending STREQUAL "")
          string(REGEX REPLACE "=.*$" "" text "${token}")
          if(DEFINED _text_${pending} AND NOT _text_${pending} STREQUAL text)
            message(FATAL_ERROR "${table}: keyword ${pending} is both ${_text_${pending}} and ${text}")
          endif()
          set(_text_${pending} "${text}")
          list(APPEND keyword_ids ${pending})
          set(pending "")
        endif()
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES keyword_ids)
  list(SORT keyword_ids COMPARE NATURAL)
  set(keywords "")
  set(names "")
  foreach(id IN LISTS keyword_ids)
    _svgfilter_css_words("${_text_${id}}" word)
    if("${word}" IN_LIST names)
      if(id GREATER_EQUAL 401)
        string(APPEND word "Later")
      else()
        string(APPEND word "Css2")
      endif()
    endif()
    if("${word}" IN_LIST names)
      message(FATAL_ERROR "${table}: two keywords are named ${word}")
    endif()
    list(APPEND names "${word}")
    string(APPEND keywords "    kKeyword${word} = ${id},  // ${_text_${id}}\n")
  endforeach()
  file(RELATIVE_PATH source ${PROJECT_SOURCE_DIR} ${table})
  file(CONFIGURE OUTPUT ${header} CONTENT "\
// Written by cmake/CssIds.cmake from ${source}.
// The CSS dictionary's property and keyword ids by name.
#pragma once

#include <cstdint>

namespace markup::style {

enum CSSPropertyId : std::uint32_t {
${properties}};

// The highest property id of the table.
constexpr std::uint32_t kPropLastId = ${last_property};

enum CSSKeywordId : std::uint32_t {
${keywords}};

}  // namespace markup::style
")
endfunction()
