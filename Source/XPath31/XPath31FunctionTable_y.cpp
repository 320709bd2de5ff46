// The built-in function table: the functions of the fn, array, map and math
// namespaces of XPath and XQuery Functions and Operators 3.1 and those that
// XSLT 3.0 adds to fn. Constant data, one row per function and arity, in
// groups (array, fn, map, math, XSLT-only fn), each sorted by name.
#include "XPath31/XPath31Functions_y.h"

namespace {
// Descriptions shared by the rows of one function.
constexpr const char16_t* D0 =
    u"Returns an array containing all the members of a supplied array, plus one additional member at the end.";
// The text names $array and $function, the parameter names of the array:filter signature, so
// renaming a parameter means changing both. Members are tested whole: keeping those with more than
// one item turns [1, (2, 3), 4] into [(2, 3)].
constexpr const char16_t* D1 =
    u"Returns an array containing those members of the $array for which $function returns true.";
// The result is a sequence and not an array, hence item()* in the row: [1, [2, [3]]] gives the
// three items 1, 2, 3.
constexpr const char16_t* D2 =
    u"Replaces any array appearing in a supplied sequence with the members of the array, recursively.";
// Shared by array:fold-left and array:fold-right, so it must not name a direction. With
// subtraction and a start value of 0, [1, 2] gives (0-1)-2 = -3 from the left and 1-(2-0) = -1
// from the right.
constexpr const char16_t* D3 =
    u"Evaluates the supplied function cumulatively on successive values of the supplied array.";
// Each result becomes one member, even an empty one. A function returning () turns [1, 2] into an
// array of two empty members, where fn:for-each (D67) would return nothing.
constexpr const char16_t* D4 =
    u"Returns an array whose size is the same as array:size($array), in which each member is computed by applying "
    u"$function to the corresponding member of $array.";
// The shorter array sets the size of the result: three members paired with two give two.
constexpr const char16_t* D5 =
    u"Returns an array obtained by evaluating the supplied function once for each pair of members at the same position "
    u"in the two supplied arrays.";
// For an array of size 3 only positions 1 to 3 are valid; 0 and 4 raise an error, unlike a
// sequence predicate, which would select nothing.
constexpr const char16_t* D6 = u"Returns the value at the specified position in the supplied array (counting from 1).";
// Raises an error for an empty array, whereas fn:head (D79) answers an empty sequence with an
// empty sequence.
constexpr const char16_t* D7 = u"Returns the first member of an array, that is $array(1).";
// Valid positions run to one past the end: with size 3, position 4 appends and 5 is an error.
// fn:insert-before (D88) clamps such positions instead.
constexpr const char16_t* D8 =
    u"Returns an array containing all the members of the supplied array, with one additional member at a specified "
    u"position.";
// The arrays arrive as one sequence, so a single row of arity 1 covers any number of them. Only
// one level is joined: [1, 2] and [[3]] give [1, 2, [3]].
constexpr const char16_t* D9 = u"Concatenates the contents of several arrays into a single array.";
// The size does not change and the position must exist already; adding a member is left to D0 and
// D8.
constexpr const char16_t* D10 =
    u"Returns an array containing all the members of a supplied array, except for one member which is replaced with a "
    u"new value.";
// Positions all refer to the original array: removing (1, 2) from [10, 20, 30] leaves [30].
constexpr const char16_t* D11 =
    u"Returns an array containing all the members of the supplied array, except for the members at specified "
    u"positions.";
constexpr const char16_t* D12 =
    u"Returns an array containing all the members of a supplied array, but in reverse order.";
// Counts members, not items: [(1, 2, 3), ()] has size 2, while fn:count (D37) of the same array is
// 1.
constexpr const char16_t* D13 = u"Returns the number of members in the supplied array.";
// Shared by three rows, arities 1 to 3, although only the last has a $key parameter. The collation
// comes second, so a call with a key but no collation passes () between them.
constexpr const char16_t* D14 =
    u"Returns an array containing all the members of the supplied array, sorted according to the value of a sort key "
    u"supplied as a function.";
// Serves arities 2 and 3; without $length the result runs to the end. With size 5, start 2 and
// length 3 give members 2 to 4.
constexpr const char16_t* D15 =
    u"Gets an array containing all members from a supplied array starting at a supplied position, up to a specified "
    u"length.";
// An error for an empty array, unlike fn:tail (D151); an array of one member gives an empty array.
constexpr const char16_t* D16 = u"Returns an array containing all members except the first from a supplied array.";
// The fn:QName row stands ahead of fn:abs because names are ordered by character code, where
// capital Q precedes small a.
constexpr const char16_t* D17 = u"Returns an xs:QName value formed using a supplied namespace URI and lexical QName.";
constexpr const char16_t* D18 = u"Returns the absolute value of $arg.";
// Shared by arities 1 and 2, which differ in more than convenience: leaving $timezone out means
// the implicit timezone, while passing () removes the timezone. The day can change, as midnight at
// +01:00 is 23:00 of the day before in UTC.
constexpr const char16_t* D19 =
    u"Adjusts an xs:date value to a specific timezone, or to no timezone at all; the result is the date in the target "
    u"timezone that contains the starting instant of the supplied date.";
// A value with a timezone keeps its instant, so 12:00 at +02:00 becomes 10:00 in UTC. A value
// without one keeps its digits and gains the target timezone.
constexpr const char16_t* D20 = u"Adjusts an xs:dateTime value to a specific timezone, or to no timezone at all.";
// A time has no day to carry, so it wraps: 01:00 at +02:00 becomes 23:00 in UTC.
constexpr const char16_t* D21 = u"Adjusts an xs:time value to a specific timezone, or to no timezone at all.";
// Serves arities 2 and 3, the second adding $flags. An empty input still yields an element, so the
// result type has no question mark.
constexpr const char16_t* D22 =
    u"Analyzes a string using a regular expression, returning an XML structure that identifies which parts of the "
    u"input string matched or failed to match the regular expression, and in the case of matched substrings, which "
    u"substrings matched each capturing group in the regular expression.";
// The array's size must equal the function's arity, and each member becomes one argument even when
// it is a sequence.
constexpr const char16_t* D23 =
    u"Makes a dynamic call on a function with an argument list supplied in the form of an array.";
constexpr const char16_t* D24 =
    u"Returns a list of environment variable names that are suitable for passing to fn:environment-variable, as a "
    u"(possibly empty) sequence of strings.";
// An empty sequence gives an empty result and no division by zero, hence the optional result type.
// The average of (1, 2, 6) is 9 div 3 = 3.
constexpr const char16_t* D25 =
    u"Returns the average of the values in the input sequence $arg, that is, the sum of the values divided by the "
    u"number of values.";
// Shared by arities 0 and 1; the zero-argument row works on the context item. The same pairing of
// two rows with one text recurs below, for example for document-uri, name and root.
constexpr const char16_t* D26 = u"Returns the base URI of a node.";
// Not a cast: the string 'false' counts as true because it has characters, whereas casting it to
// xs:boolean gives false.
constexpr const char16_t* D27 = u"Computes the effective boolean value of the sequence $arg.";
// Upwards means towards positive infinity: 1.2 gives 2 and -1.8 gives -1. D64 is the downward
// counterpart.
constexpr const char16_t* D28 = u"Rounds $arg upwards to a whole number.";
// Takes no collation, so it has a single row where fn:compare (D33) has two. An empty argument
// gives an empty result, not false.
constexpr const char16_t* D29 = u"Returns true if two strings are equal, considered codepoint-by-codepoint.";
// The inverse of D145. It works on codepoints: 128512 gives one character, although a char16_t
// string needs two units for it.
constexpr const char16_t* D30 = u"Returns an xs:string whose characters have supplied codepoints.";
constexpr const char16_t* D31 =
    u"Given a string value and a collation, generates an internal value called a collation key, with the property that "
    u"the matching and ordering of collation keys reflects the matching and ordering of strings under the specified "
    u"collation.";
// The default collection can be reached through either row: with no argument, or with () as the
// optional $arg.
constexpr const char16_t* D32 =
    u"Returns a sequence of items identified by a collection URI; or a default collection if no URI is supplied.";
// Shared by arities 2 and 3. There is a fourth outcome besides the three numbers: an empty operand
// gives an empty result.
constexpr const char16_t* D33 =
    u"Returns -1, 0, or 1, depending on whether $comparand1 collates before, equal to, or after $comparand2 according "
    u"to the rules of a selected collation.";
// Both rows, arities 2 and 3, carry the same signature, whose $... stands for further arguments.
// An empty argument counts as a zero-length string.
constexpr const char16_t* D34 = u"Returns the concatenation of the string values of the arguments.";
// The arity 3 row adds $collation, as for ends-with and starts-with. A zero-length $arg2 is
// contained in any string.
constexpr const char16_t* D35 =
    u"Returns true if the string $arg1 contains $arg2 as a substring, taking collations into account.";
// Matches whole tokens: 'note' is found in 'a note' but not in 'a notebook', where fn:contains
// would answer true.
constexpr const char16_t* D36 =
    u"Determines whether or not any of the supplied strings, when tokenized at whitespace boundaries, contains the "
    u"supplied token, under the rules of the supplied collation.";
constexpr const char16_t* D37 = u"Returns the number of items in a sequence.";
// The three current- functions give the same moment throughout one evaluation, so a date and a
// time read separately belong together.
constexpr const char16_t* D38 = u"Returns the current date.";
// The row's type is xs:dateTimeStamp, the kind of dateTime that must have a timezone.
constexpr const char16_t* D39 = u"Returns the current date and time (with timezone).";
constexpr const char16_t* D40 = u"Returns the current time.";
// One item can give several values: atomizing an array of three numbers gives three.
constexpr const char16_t* D41 = u"Returns the result of atomizing a sequence.";
// An empty date or time makes the result empty. When both have a timezone the two must agree.
constexpr const char16_t* D42 = u"Returns an xs:dateTime value created by combining an xs:date and an xs:time.";
// Differs from D44 only in the source type; the component functions have one text per type, so a
// change of wording has to be made in each.
constexpr const char16_t* D43 = u"Returns the day component of an xs:date.";
constexpr const char16_t* D44 = u"Returns the day component of an xs:dateTime.";
// Works on the normalised duration: P1DT30H is 54 hours, so the answer is 2.
constexpr const char16_t* D45 = u"Returns the number of days in a duration.";
// Nodes are compared by content and not by identity, so two parsed copies of one document are
// equal, as are two empty sequences.
constexpr const char16_t* D46 = u"This function assesses whether two sequences are deep-equal to each other.";
// This is the collation that applies where a function is called through its row without
// $collation, such as fn:compare or fn:max.
constexpr const char16_t* D47 = u"Returns the value of the default collation property from the static context.";
constexpr const char16_t* D48 = u"Returns the value of the default language property from the dynamic context.";
// Numbers compare across types, so (1, 1.0, 2) has two distinct values. The order of the result is
// not fixed.
constexpr const char16_t* D49 = u"Returns the values that appear in a sequence, with duplicates eliminated.";
// One of the rows with the last value true. Within one evaluation the same URI gives the same
// node.
constexpr const char16_t* D50 =
    u"Retrieves a document using a URI supplied as an xs:string, and returns the corresponding document node.";
// Answers false where fn:doc (D50) would raise an error. Unlike that row it has its last value
// false.
constexpr const char16_t* D51 =
    u"The function returns true if and only if the function call fn:doc($uri) would return a document node.";
constexpr const char16_t* D52 = u"Returns the URI of a resource where a document can be found, if available.";
// Shared by four rows: fn:id and fn:element-with-id, each at arities 1 and 2. They differ when the
// ID is the content of an element: fn:id returns that element and fn:element-with-id its parent.
// An edit here shows in all four.
constexpr const char16_t* D53 =
    u"Returns the sequence of element nodes that have an ID value matching the value of one or more of the IDREF "
    u"values supplied in $arg.";
// The opposite of D61: for one argument exactly one of the two is true. A zero-length string is
// still an item, so it is not empty.
constexpr const char16_t* D54 = u"Returns true if the argument is the empty sequence.";
// Escapes the slash too, so it suits one path segment and not a whole URI: 'a/b c' becomes
// 'a%2Fb%20c'. D59 and D89 escape less.
constexpr const char16_t* D55 =
    u"Encodes reserved characters in a string that is intended to be used in the path segment of a URI.";
constexpr const char16_t* D56 =
    u"Returns true if the string $arg1 contains $arg2 as a trailing substring, taking collations into account.";
// A variable that is not set gives an empty sequence, which differs from one set to a zero-length
// string.
constexpr const char16_t* D57 = u"Returns the value of a system environment variable, if it exists.";
// One text for four rows, arities 0 to 3. Their result type is written as none because the call
// never returns a value.
constexpr const char16_t* D58 = u"Calling the fn:error function raises an application-defined error.";
// Leaves printable ASCII alone, spaces included: 'a é' becomes 'a %C3%A9'.
constexpr const char16_t* D59 =
    u"Escapes a URI in the same way that HTML user agents handle attribute values expected to contain URIs.";
// Forms a set with D117 and D170, which all return their argument unchanged: 1 item passes here, 1
// or more there, 0 or 1 in the last. The result types item(), item()+ and item()? say the same.
constexpr const char16_t* D60 = u"Returns $arg if it contains exactly one item. Otherwise, raises an error.";
// Tests for presence and not for truth: exists(false()) is true.
constexpr const char16_t* D61 = u"Returns true if the argument is a non-empty sequence.";
// XPath has no boolean literals, so fn:false and fn:true (D159) need rows; a bare false is a path
// step selecting elements of that name.
constexpr const char16_t* D62 = u"Returns the xs:boolean value false.";
// The function must return one boolean per item; a string or an empty sequence is an error, though
// a predicate would accept it.
constexpr const char16_t* D63 =
    u"Returns those items from the sequence $seq for which the supplied function $f returns true.";
// Downwards means towards negative infinity: 1.8 gives 1 and -1.2 gives -2.
constexpr const char16_t* D64 = u"Rounds $arg downwards to a whole number.";
// The accumulated value is the function's first parameter here and its second in D66, as the two
// signatures show. With subtraction and $zero 0, (1, 2, 3) gives ((0-1)-2)-3 = -6.
constexpr const char16_t* D65 =
    u"Processes the supplied sequence from left to right, applying the supplied function repeatedly to each item in "
    u"turn, together with an accumulated result value.";
// The input of D65 gives 1-(2-(3-0)) = 2 in this direction. An empty $seq returns $zero in both.
constexpr const char16_t* D66 =
    u"Processes the supplied sequence from right to left, applying the supplied function repeatedly to each item in "
    u"turn, together with an accumulated result value.";
// An item may contribute nothing or many items: for (1, 2, 3) and a function returning 1 to n, the
// result has 1 + 2 + 3 = 6 items.
constexpr const char16_t* D67 =
    u"Applies the function item $action to every item from the sequence $seq in turn, returning the concatenation of "
    u"the resulting sequences in order.";
// Stops with the shorter sequence: 3 items against 5 give 3 calls.
constexpr const char16_t* D68 =
    u"Applies the function item $action to successive pairs of items taken one from $seq1 and one from $seq2, "
    u"returning the concatenation of the resulting sequences in order.";
// Serves arities 2 and 5 with nothing between: language, calendar and place come together or not
// at all, so 3 or 4 arguments match no row. D70 and D73 follow the same scheme.
constexpr const char16_t* D69 = u"Returns a string containing an xs:date value formatted for display.";
constexpr const char16_t* D70 = u"Returns a string containing an xs:dateTime value formatted for display.";
// An empty $value gives a zero-length string, so the result is plain xs:string where the date
// formatters have xs:string?. The language is an argument of the arity 3 row only.
constexpr const char16_t* D71 =
    u"Formats an integer according to a given picture string, using the conventions of a given natural language if "
    u"specified.";
// The arity 3 row names a decimal format and the other uses the unnamed one. With the default
// symbols, 1234.5 in the picture '#,##0.00' gives 1,234.50.
constexpr const char16_t* D72 =
    u"Returns a string containing a number formatted according to a given picture string, taking account of decimal "
    u"formats specified in the static context.";
constexpr const char16_t* D73 = u"Returns a string containing an xs:time value formatted for display.";
// A partly applied function counts only its open places: concat('a', ?, ?) has arity 2.
constexpr const char16_t* D74 = u"Returns the arity of the function identified by a function item.";
// Name and arity together select a function, just as they tell the rows of this table apart. An
// unknown pair gives an empty sequence, not an error.
constexpr const char16_t* D75 = u"Returns the function having a given name and arity, if there is one.";
// An inline function has no name, hence the optional result type.
constexpr const char16_t* D76 = u"Returns the name of the function identified by a function item.";
// The id holds within one run and may differ in the next, so it is no lasting key.
constexpr const char16_t* D77 = u"This function returns a string that uniquely identifies a given node.";
constexpr const char16_t* D78 = u"Returns true if the supplied node has one or more child nodes (of any kind).";
constexpr const char16_t* D79 = u"Returns the first item in a sequence.";
constexpr const char16_t* D80 = u"Returns the hours component of an xs:dateTime.";
// What is left after whole days: PT30H gives 6 here and 1 from D45.
constexpr const char16_t* D81 = u"Returns the number of hours in a duration.";
constexpr const char16_t* D82 = u"Returns the hours component of an xs:time.";
// Looks in the opposite direction to D53, from an ID to the nodes that refer to it. Those may be
// attributes, so the rows return node()* and not element()*, and their last value is false.
constexpr const char16_t* D83 =
    u"Returns the sequence of element or attribute nodes with an IDREF value matching the value of one or more of the "
    u"ID values supplied in $arg.";
constexpr const char16_t* D84 = u"Returns the value of the implicit timezone property from the dynamic context.";
// A default namespace appears as a zero-length string, and the xml prefix is included.
constexpr const char16_t* D85 = u"Returns the prefixes of the in-scope namespaces for an element node.";
// Positions count from 1 and there can be several: 10 in (10, 20, 10) gives 1, 3. No match gives
// an empty sequence, not 0.
constexpr const char16_t* D86 =
    u"Returns a sequence of positive integers giving the positions within the sequence $seq of items that are equal to "
    u"$search.";
// The counterpart of D118: given a section and a paragraph inside it, this keeps the paragraph and
// D118 the section.
constexpr const char16_t* D87 =
    u"Returns every node within the input sequence that is not an ancestor of another member of the input sequence; "
    u"the nodes are returned in document order with duplicates eliminated.";
// Positions out of range are clamped: inserting 9 into (1, 2) at 0 gives 9, 1, 2 and at 7 gives 1,
// 2, 9.
constexpr const char16_t* D88 =
    u"Returns a sequence constructed by inserting an item or a sequence of items at a given position within an "
    u"existing sequence.";
// Leaves the percent sign alone, so a second application changes nothing more; D55 would escape
// the percent signs again.
constexpr const char16_t* D89 = u"Converts a string containing an IRI into a URI according to the rules of RFC 3987.";
// Does in one call what D161 and D120 do in two. JSON null becomes an empty sequence, hence
// item()?.
constexpr const char16_t* D90 =
    u"Reads an external resource containing JSON, and returns the result of parsing the resource as JSON.";
// Gives XML where D120 gives maps and arrays for the same JSON; D166 goes the other way.
constexpr const char16_t* D91 =
    u"Parses a string supplied in the form of a JSON text, returning the results in the form of an XML document node.";
// A sublanguage matches but not the reverse: a node in en-GB passes the test for en, a node in en
// fails the test for en-GB. Only the arity 2 row has the $node named here.
constexpr const char16_t* D92 =
    u"This function tests whether the language of $node, or the context item if the second argument is omitted, as "
    u"specified by xml:lang attributes is the same as, or is a sublanguage of, the language specified by $testlang.";
// Follows the innermost context: inside a predicate it counts the items being filtered.
constexpr const char16_t* D93 = u"Returns the context size from the dynamic context.";
constexpr const char16_t* D94 =
    u"Provides access to the public functions and global variables of a dynamically loaded XQuery library module.";
// The zero-length case covers nodes without a name, such as text nodes, and an empty argument.
constexpr const char16_t* D95 =
    u"Returns the local part of the name of $arg as an xs:string that is either the zero-length string, or has the "
    u"lexical form of an xs:NCName.";
// Takes a QName value where D95 takes a node; D110 and D108 are related in the same way.
constexpr const char16_t* D96 = u"Returns the local part of the supplied QName.";
constexpr const char16_t* D97 = u"Converts a string to lower case.";
// A match anywhere is enough: matches('abc', 'b') is true, so testing a whole string needs ^ and $
// in the pattern.
constexpr const char16_t* D98 = u"Returns true if the supplied string matches a given regular expression.";
// Untyped values are read as numbers, strings are not: from untyped 9 and 10 the result is 10,
// from the strings '9' and '10' it is '9'.
constexpr const char16_t* D99 = u"Returns a value that is equal to the highest value appearing in the input sequence.";
constexpr const char16_t* D100 = u"Returns a value that is equal to the lowest value appearing in the input sequence.";
constexpr const char16_t* D101 = u"Returns the minute component of an xs:dateTime.";
// What is left after whole hours: PT90M gives 30.
constexpr const char16_t* D102 = u"Returns the number of minutes in a duration.";
constexpr const char16_t* D103 = u"Returns the minutes component of an xs:time.";
constexpr const char16_t* D104 = u"Returns the month component of an xs:date.";
constexpr const char16_t* D105 = u"Returns the month component of an xs:dateTime.";
// What is left after whole years: P15M gives 3 here and 1 from D169.
constexpr const char16_t* D106 = u"Returns the number of months in a duration.";
// The string includes the prefix, so one element name under two prefixes gives two strings. D112
// returns a QName, which compares by namespace and local name.
constexpr const char16_t* D107 =
    u"Returns the name of a node, as an xs:string that is either the zero-length string, or has the lexical form of an "
    u"xs:QName.";
// A node in no namespace gives a zero-length URI and not an empty sequence, so neither row has a
// question mark on its result.
constexpr const char16_t* D108 = u"Returns the namespace URI part of the name of $arg, as an xs:anyURI value.";
constexpr const char16_t* D109 =
    u"Returns the namespace URI of one of the in-scope namespaces for $element, identified by its namespace prefix.";
constexpr const char16_t* D110 = u"Returns the namespace URI part of the supplied QName.";
// Depends on schema validation: an xsi:nil attribute in an unvalidated document does not make the
// element nilled.
constexpr const char16_t* D111 = u"Returns true for an element that is nilled.";
constexpr const char16_t* D112 = u"Returns the name of a node, as an xs:QName.";
// Whitespace means space, tab, carriage return and line feed; a no-break space stays.
constexpr const char16_t* D113 =
    u"Returns the value of $arg with leading and trailing whitespace removed, and sequences of internal whitespace "
    u"reduced to a single space character.";
// The arity 1 row uses the form NFC, which joins an e and a combining acute accent into one é.
constexpr const char16_t* D114 = u"Returns the value of $arg after applying Unicode normalization.";
constexpr const char16_t* D115 =
    u"Returns true if the effective boolean value of $arg is false, or false if it is true.";
// Text that is no number gives NaN and not an error, as does an empty argument; hence xs:double
// without a question mark.
constexpr const char16_t* D116 =
    u"Returns the value indicated by $arg or, if $arg is not specified, the context item after atomization, converted "
    u"to an xs:double.";
constexpr const char16_t* D117 = u"Returns $arg if it contains one or more items. Otherwise, raises an error.";
constexpr const char16_t* D118 =
    u"Returns every node within the input sequence that has no ancestor that is itself a member of the input sequence; "
    u"the nodes are returned in document order with duplicates eliminated.";
constexpr const char16_t* D119 =
    u"Parses a string containing the date and time in IETF format, returning the corresponding xs:dateTime value.";
// The word typically leaves room for a JSON text that is a single value: 12 gives a number and
// null an empty sequence.
constexpr const char16_t* D120 =
    u"Parses a string supplied in the form of a JSON text, returning the results typically in the form of a map or "
    u"array.";
// Needs exactly one outermost element, as document-node(element(*)) in the row says; D122 also
// accepts several, or text beside them.
constexpr const char16_t* D121 =
    u"This function takes as input an XML document represented as a string, and returns the document node at the root "
    u"of an XDM tree representing the parsed document.";
constexpr const char16_t* D122 =
    u"This function takes as input an XML external entity represented as a string, and returns the document node at "
    u"the root of an XDM tree representing the parsed document fragment.";
// Names in the path carry their namespace URI, so it can be evaluated without any prefix bindings.
constexpr const char16_t* D123 =
    u"Returns a path expression that can be used to select the supplied node relative to the root of its containing "
    u"document.";
constexpr const char16_t* D124 = u"Returns the context position from the dynamic context.";
// A QName without a prefix gives an empty sequence and not a zero-length string.
constexpr const char16_t* D125 = u"Returns the prefix component of the supplied QName.";
// The result is a map, not a number; its entries hold the number, the next generator and a
// function that permutes a sequence. The same seed repeats the same series.
constexpr const char16_t* D126 =
    u"Returns a random number generator, which can be used to generate sequences of random numbers.";
// A position outside the sequence removes nothing, whereas array:remove (D11) raises an error.
constexpr const char16_t* D127 =
    u"Returns a new sequence containing all the items of $target except the item at position $position.";
// The replacement is not plain text: $1 stands for the first captured group, and a literal dollar
// sign needs a backslash. The arity 4 row adds $flags.
constexpr const char16_t* D128 =
    u"Returns a string produced from the input string by replacing any substrings that match a given regular "
    u"expression with a supplied replacement string.";
// The backslashes before the inner quotes belong to the C++ literal and are not part of the text
// shown.
constexpr const char16_t* D129 =
    u"Returns an xs:QName value (that is, an expanded-QName) by taking an xs:string that has the lexical form of an "
    u"xs:QName (a string in the form \"prefix:local-name\" or \"local-name\") and resolving it using the in-scope "
    u"namespaces for a given element.";
// The arity 1 row resolves against the static base URI of D141; an absolute IRI comes back
// unchanged.
constexpr const char16_t* D130 = u"Resolves a relative IRI reference against an absolute IRI.";
constexpr const char16_t* D131 = u"Reverses the order of items in a sequence.";
// Both rows have the last value true. Only the arity 1 row can return an empty sequence, since
// only its argument can be empty.
constexpr const char16_t* D132 =
    u"Returns the root of the tree to which $arg belongs. This will usually, but not necessarily, be a document node.";
// Ties go towards positive infinity: 2.5 gives 3 and -2.5 gives -2. A negative precision rounds
// left of the point, so 1250 at -2 gives 1300.
constexpr const char16_t* D133 =
    u"Rounds a value to a specified number of decimal places, rounding upwards if two such values are equally near.";
// Differs from D133 in ties only: 2.5 gives 2 here and 3 there, while 3.5 gives 4 in both.
constexpr const char16_t* D134 =
    u"Rounds a value to a specified number of decimal places, rounding to make the last digit even if two such values "
    u"are equally near.";
// Seconds can have a fraction, so this row and those of D136 and D137 return xs:decimal, while the
// other numeric components are xs:integer.
constexpr const char16_t* D135 = u"Returns the seconds component of an xs:dateTime.";
constexpr const char16_t* D136 = u"Returns the number of seconds in a duration.";
constexpr const char16_t* D137 = u"Returns the seconds component of an xs:time.";
// $params is item()? because it can be either a map or an element holding the serialization
// parameters.
constexpr const char16_t* D138 =
    u"This function serializes the supplied input sequence $arg as described in XSLT and XQuery Serialization 3.1, "
    u"returning the serialized representation of the sequence as a string.";
// Shared by arities 1 to 3; the key is the third argument, after a collation that may be (). Items
// with equal keys keep their order.
constexpr const char16_t* D139 = u"Sorts a supplied sequence, based on the value of a sort key supplied as a function.";
constexpr const char16_t* D140 =
    u"Returns true if the string $arg1 contains $arg2 as a leading substring, taking collations into account.";
// Belongs to the place where the expression stands, not to the document being processed; for the
// latter see D26.
constexpr const char16_t* D141 =
    u"This function returns the value of the static base URI property from the static context.";
// An empty argument gives a zero-length string, but two items are an error; D143 is the one that
// accepts many.
constexpr const char16_t* D142 = u"Returns the value of $arg represented as an xs:string.";
// The arity 1 row joins without a separator. Three items take two separators: 'a', 'b', 'c' with
// '-' give 'a-b-c'.
constexpr const char16_t* D143 =
    u"Returns a string created by concatenating the items in a sequence, with a defined separator between adjacent "
    u"items.";
// Counts codepoints, so a character that takes two units in a char16_t string still counts as 1.
constexpr const char16_t* D144 = u"Returns the number of characters in a string.";
constexpr const char16_t* D145 = u"Returns the sequence of codepoints that constitute an xs:string value.";
// The start may lie before the first item: subsequence((1, 2, 3, 4), 0, 3) covers positions 0 to 2
// and gives 1, 2.
constexpr const char16_t* D146 =
    u"Returns the contiguous sequence of items in the value of $sourceSeq beginning at the position indicated by the "
    u"value of $startingLoc and continuing for the number of items indicated by the value of $length.";
// Positions count from 1, unlike substr in C++: substring('abcdef', 5) gives 'ef'. With start 0
// and length 4 it covers positions 0 to 3 and gives 'abc'.
constexpr const char16_t* D147 =
    u"Returns the portion of the value of $sourceString beginning at the position indicated by the value of $start and "
    u"continuing for the number of characters indicated by the value of $length.";
// No match gives a zero-length string, just like a match at the very end; fn:contains (D35) tells
// them apart.
constexpr const char16_t* D148 =
    u"Returns the part of $arg1 that follows the first occurrence of $arg2, taking collations into account.";
// No match gives a zero-length string and not the whole text. For 'a/b/c' and '/' it gives 'a',
// and D148 gives 'b/c'.
constexpr const char16_t* D149 =
    u"Returns the part of $arg1 that precedes the first occurrence of $arg2, taking collations into account.";
// The two rows differ in result type: with one argument an empty sum is 0, with two it is $zero,
// which may itself be empty.
constexpr const char16_t* D150 = u"Returns a value obtained by adding together the values in $arg.";
constexpr const char16_t* D151 = u"Returns all but the first item in a sequence.";
// A value without a timezone gives an empty sequence; the implicit timezone is not filled in. D153
// and D154 behave alike.
constexpr const char16_t* D152 = u"Returns the timezone component of an xs:date.";
constexpr const char16_t* D153 = u"Returns the timezone component of an xs:dateTime.";
constexpr const char16_t* D154 = u"Returns the timezone component of an xs:time.";
// Shared by three rows, though the arity 1 row has no $pattern: it trims and splits at whitespace.
// So ' a b ' gives 2 tokens there, but 4 with the pattern ' ', two of them zero-length.
constexpr const char16_t* D155 =
    u"Returns a sequence of strings constructed by splitting the input wherever a separator is found; the separator is "
    u"any substring that matches a given regular expression.";
// Returns $value unchanged, so a call can be wrapped round a subexpression without altering the
// result.
constexpr const char16_t* D156 = u"Provides an execution trace intended to be used in debugging queries.";
// Stylesheet, source and parameters all travel in the one $options map, hence a single row of
// arity 1.
constexpr const char16_t* D157 = u"Invokes a transformation using a dynamically-loaded XSLT stylesheet.";
// Characters are paired by position: translate('abcd', 'abd', 'AB') gives 'ABc', as d has no
// partner and is dropped.
constexpr const char16_t* D158 = u"Returns the value of $arg modified by replacing or removing individual characters.";
constexpr const char16_t* D159 = u"Returns the xs:boolean value true.";
constexpr const char16_t* D160 = u"Returns the items of $sourceSeq in an implementation-dependent order.";
constexpr const char16_t* D161 =
    u"The fn:unparsed-text function reads an external resource (for example, a file) and returns a string "
    u"representation of the resource.";
// The two functions meant are the arity 1 and arity 2 rows of fn:unparsed-text-available, which
// share this text.
constexpr const char16_t* D162 =
    u"Because errors in evaluating the fn:unparsed-text function are non-recoverable, these two functions are provided "
    u"to allow an application to determine whether a call with particular arguments would succeed.";
// Line ends are not part of the strings, and a final one adds no empty line: a, LF, b, LF gives
// two strings.
constexpr const char16_t* D163 =
    u"The fn:unparsed-text-lines function reads an external resource (for example, a file) and returns its contents as "
    u"a sequence of strings, one for each line of text in the string representation of the resource.";
// The length can grow, as ß becomes SS, so a result cannot be matched to its source position by
// position.
constexpr const char16_t* D164 = u"Converts a string to upper case.";
// Lists addresses where fn:collection (D32) returns the items themselves; the two have the same
// pair of rows.
constexpr const char16_t* D165 = u"Returns a sequence of xs:anyURI values representing the URIs in a URI collection.";
// Accepts only the vocabulary that D91 produces; other XML raises an error.
constexpr const char16_t* D166 =
    u"Converts an XML tree, whose format corresponds to the XML representation of JSON that fn:json-to-xml produces, "
    u"into a string conforming to the JSON grammar.";
constexpr const char16_t* D167 = u"Returns the year component of an xs:date.";
constexpr const char16_t* D168 = u"Returns the year component of an xs:dateTime.";
constexpr const char16_t* D169 = u"Returns the number of years in a duration.";
constexpr const char16_t* D170 = u"Returns $arg if it contains zero or one items. Otherwise, raises an error.";
// Tells a missing key from a key whose value is an empty sequence; map:get (D175) returns an empty
// sequence for both.
constexpr const char16_t* D171 = u"Tests whether a supplied map contains an entry for a given key.";
// The value may be a whole sequence and is still one entry. Maps made this way are often combined
// with D177.
constexpr const char16_t* D172 = u"Returns a map that contains a single entry (a key-value pair).";
// Returns an array with one member per hit, which keeps values that are sequences apart; no hit
// gives an array of size 0.
constexpr const char16_t* D173 =
    u"Searches the supplied input sequence and any contained maps and arrays for a map entry with the supplied key, "
    u"and returns the corresponding values.";
// The function takes two arguments, key and value. The order of entries is not fixed, so neither
// is that of the results.
constexpr const char16_t* D174 =
    u"Applies a supplied function to every entry in a map, returning the concatenation of the results.";
// A missing key gives an empty sequence, whereas array:get (D6) raises an error for a missing
// position.
constexpr const char16_t* D175 = u"Returns the value associated with a supplied key in a given map.";
constexpr const char16_t* D176 = u"Returns a sequence containing all the keys present in a map.";
// The maps come as one sequence, so arity 1 covers any number. On duplicate keys the first map
// wins unless $options says otherwise; in D178 the new entry wins.
constexpr const char16_t* D177 = u"Returns a map that combines the entries from a number of existing maps.";
// The supplied map stays as it was. Putting a key into a map of 2 entries gives size 2 if the key
// was there and 3 if not.
constexpr const char16_t* D178 =
    u"Returns a map containing all the contents of the supplied map, but with an additional entry, which replaces any "
    u"existing entry for the same key.";
// Several keys can be given in one call, as xs:anyAtomicType* shows; an absent key is ignored.
constexpr const char16_t* D179 =
    u"Returns a map containing all the entries from a supplied map, except those having a specified key.";
constexpr const char16_t* D180 = u"Returns the number of entries in the supplied map.";
// The math texts D181 to D194 serve one row each. An argument outside -1 to 1 gives NaN and not an
// error.
constexpr const char16_t* D181 = u"Returns the arc cosine of the argument.";
constexpr const char16_t* D182 = u"Returns the arc sine of the argument.";
// Sees only a ratio, so the points (1, 1) and (-1, -1) both give about 0.785; D184 takes both
// coordinates and tells them apart.
constexpr const char16_t* D183 = u"Returns the arc tangent of the argument.";
// The signature takes $y before $x, the reverse of the point in the text. Neither may be empty, so
// the result has no question mark.
constexpr const char16_t* D184 =
    u"Returns the angle in radians subtended at the origin by the point on a plane with coordinates (x, y) and the "
    u"positive x-axis.";
// The signatures for D185, D192 and D194 name their parameter with the Greek letter θ, so the
// file's encoding must keep it. An angle of 60 degrees has to be passed as about 1.0472, which
// gives 0.5.
constexpr const char16_t* D185 = u"Returns the cosine of the argument. The argument is an angle in radians.";
constexpr const char16_t* D186 = u"Returns the value of e to the power x.";
// Undone by D189: 3 gives 1000 and back. A result too large for a double becomes INF.
constexpr const char16_t* D187 = u"Returns the value of 10 to the power x.";
// 0 gives -INF and a negative number NaN; neither raises an error.
constexpr const char16_t* D188 = u"Returns the natural logarithm of the argument.";
constexpr const char16_t* D189 = u"Returns the base-ten logarithm of the argument.";
// The π is stored as a single char16_t unit, and the file's encoding must keep it.
constexpr const char16_t* D190 = u"Returns an approximation to the mathematical constant π.";
// $x may be empty and $y may not. A negative base with a fractional exponent gives NaN.
constexpr const char16_t* D191 = u"Returns the result of raising the first argument to the power of the second.";
constexpr const char16_t* D192 = u"Returns the sine of the argument. The argument is an angle in radians.";
// A negative argument gives NaN and not an error.
constexpr const char16_t* D193 = u"Returns the non-negative square root of the argument.";
constexpr const char16_t* D194 = u"Returns the tangent of the argument. The argument is an angle in radians.";
// The texts from here on serve the XSLT-only rows, whose fifth value is true. For an accumulator
// that counts figures, a chapter with three of them gives 5 here if D196 gives 2.
constexpr const char16_t* D195 = u"Returns the post-descent value of the selected accumulator at the context node.";
constexpr const char16_t* D196 = u"Returns the pre-descent value of the selected accumulator at the context node.";
// The names come back as QNames, while fn:system-property (D212) takes its argument as a string.
constexpr const char16_t* D197 =
    u"Returns a list of system property names that are suitable for passing to the fn:system-property function, as a "
    u"sequence of QNames.";
// A copied node has no parent, so paths upwards from it find nothing; D210 keeps the ancestors.
constexpr const char16_t* D198 =
    u"Returns a deep copy of the sequence supplied as the $input argument, or of the context item if the argument is "
    u"absent.";
// Inside a predicate the dot means the item being filtered, while this stays on the item the whole
// expression started from.
constexpr const char16_t* D199 =
    u"Returns the item that is the context item for the evaluation of the containing XPath expression.";
constexpr const char16_t* D200 = u"Returns the group currently being processed by an xsl:for-each-group instruction.";
// The type ends in a star because a composite grouping key consists of several values.
constexpr const char16_t* D201 =
    u"Returns the grouping key of the group currently being processed using the xsl:for-each-group instruction.";
// The arity 1 row limits the group to items from the merge source named by $source.
constexpr const char16_t* D202 = u"Returns the group of items currently being processed by an xsl:merge instruction.";
constexpr const char16_t* D203 =
    u"Returns the merge key of the merge group currently being processed using the xsl:merge instruction.";
constexpr const char16_t* D204 = u"Returns the value of the current output URI.";
// Differs from fn:doc (D50) in taking a sequence of URIs or nodes and an optional base node; its
// last value is false.
constexpr const char16_t* D205 = u"Provides access to XML documents identified by a URI.";
constexpr const char16_t* D206 = u"Determines whether a particular instruction is or is not available for use.";
// The arity is an argument of the arity 2 row only; with one argument any arity of the name will
// do.
constexpr const char16_t* D207 =
    u"Determines whether a function with a particular name and arity is available for use.";
// The two fn:key rows are the only ones with both flags true. $top limits the search to one
// subtree, and several key values give all their nodes together.
constexpr const char16_t* D208 = u"Returns the nodes that match a supplied key value.";
// Group 0 is the whole match; a group that took no part gives a zero-length string.
constexpr const char16_t* D209 =
    u"Returns the string captured by a parenthesized subexpression of the regular expression used during evaluation of "
    u"the xsl:analyze-string instruction.";
// Ancestors come with their attributes but without their other children, so a copy of one table
// row does not bring the whole table.
constexpr const char16_t* D210 =
    u"Returns a copy of a sequence, retaining copies of the ancestors and descendants of any node in the input "
    u"sequence, together with their attributes and namespaces.";
constexpr const char16_t* D211 =
    u"Determines, as far as possible, whether a document is available for streamed processing using "
    u"xsl:source-document.";
// An unknown property gives a zero-length string and not an error, hence plain xs:string.
constexpr const char16_t* D212 = u"Returns the value of a system property.";
constexpr const char16_t* D213 =
    u"Used to control how a stylesheet behaves if a particular schema type is or is not available in the static "
    u"context.";
// The arity 1 row looks in the document of the context node and the other in the one containing
// $doc.
constexpr const char16_t* D214 = u"Returns the public identifier of an unparsed entity.";
// A constant's name is its only link to a row, so a further text can be added as D216 without
// renumbering.
constexpr const char16_t* D215 = u"Returns the URI (system identifier) of an unparsed entity.";
}  // namespace

// Name and arity identify a row, so a function with several arities takes several adjacent rows.
// The first flag is true for exactly the last group; the second for doc, element-with-id, id, root
// and key at each arity, the names that can open an XSLT 3.0 pattern. Order within a group is by
// character code, then arity, but the last group starts again at fn:a, so the table as a whole is
// not in name order. The declared size must match: a surplus row does not compile, and a missing
// one leaves a zeroed row with a null name.
const TyXPath31FunctionRow XPath31FunctionRows[XPath31FunctionRowCount] = {
    {u"array:append", 2, u"array:append($array as array(*), $appendage as item()*) as array(*)", D0, false, false},
    {u"array:filter", 2, u"array:filter($array as array(*), $function as function(item()*) as xs:boolean) as array(*)",
     D1, false, false},
    {u"array:flatten", 1, u"array:flatten($input as item()*) as item()*", D2, false, false},
    {u"array:fold-left", 3,
     u"array:fold-left($array as array(*), $zero as item()*, $function as function(item()*, item()*) as item()*) as "
     u"item()*",
     D3, false, false},
    {u"array:fold-right", 3,
     u"array:fold-right($array as array(*), $zero as item()*, $function as function(item()*, item()*) as item()*) as "
     u"item()*",
     D3, false, false},
    {u"array:for-each", 2, u"array:for-each($array as array(*), $action as function(item()*) as item()*) as array(*)",
     D4, false, false},
    {u"array:for-each-pair", 3,
     u"array:for-each-pair($array1 as array(*), $array2 as array(*), $function as function(item()*, item()*) as "
     u"item()*) as array(*)",
     D5, false, false},
    {u"array:get", 2, u"array:get($array as array(*), $position as xs:integer) as item()*", D6, false, false},
    {u"array:head", 1, u"array:head($array as array(*)) as item()*", D7, false, false},
    {u"array:insert-before", 3,
     u"array:insert-before($array as array(*), $position as xs:integer, $member as item()*) as array(*)", D8, false,
     false},
    {u"array:join", 1, u"array:join($arrays as array(*)*) as array(*)", D9, false, false},
    {u"array:put", 3, u"array:put($array as array(*), $position as xs:integer, $member as item()*) as array(*)", D10,
     false, false},
    {u"array:remove", 2, u"array:remove($array as array(*), $positions as xs:integer*) as array(*)", D11, false, false},
    {u"array:reverse", 1, u"array:reverse($array as array(*)) as array(*)", D12, false, false},
    {u"array:size", 1, u"array:size($array as array(*)) as xs:integer", D13, false, false},
    {u"array:sort", 1, u"array:sort($array as array(*)) as array(*)", D14, false, false},
    {u"array:sort", 2, u"array:sort($array as array(*), $collation as xs:string?) as array(*)", D14, false, false},
    {u"array:sort", 3,
     u"array:sort($array as array(*), $collation as xs:string?, $key as function(item()*) as xs:anyAtomicType*) as "
     u"array(*)",
     D14, false, false},
    {u"array:subarray", 2, u"array:subarray($array as array(*), $start as xs:integer) as array(*)", D15, false, false},
    {u"array:subarray", 3,
     u"array:subarray($array as array(*), $start as xs:integer, $length as xs:integer) as array(*)", D15, false, false},
    {u"array:tail", 1, u"array:tail($array as array(*)) as array(*)", D16, false, false},
    {u"fn:QName", 2, u"fn:QName($paramURI as xs:string?, $paramQName as xs:string) as xs:QName", D17, false, false},
    {u"fn:abs", 1, u"fn:abs($arg as xs:numeric?) as xs:numeric?", D18, false, false},
    {u"fn:adjust-date-to-timezone", 1, u"fn:adjust-date-to-timezone($arg as xs:date?) as xs:date?", D19, false, false},
    {u"fn:adjust-date-to-timezone", 2,
     u"fn:adjust-date-to-timezone($arg as xs:date?, $timezone as xs:dayTimeDuration?) as xs:date?", D19, false, false},
    {u"fn:adjust-dateTime-to-timezone", 1, u"fn:adjust-dateTime-to-timezone($arg as xs:dateTime?) as xs:dateTime?", D20,
     false, false},
    {u"fn:adjust-dateTime-to-timezone", 2,
     u"fn:adjust-dateTime-to-timezone($arg as xs:dateTime?, $timezone as xs:dayTimeDuration?) as xs:dateTime?", D20,
     false, false},
    {u"fn:adjust-time-to-timezone", 1, u"fn:adjust-time-to-timezone($arg as xs:time?) as xs:time?", D21, false, false},
    {u"fn:adjust-time-to-timezone", 2,
     u"fn:adjust-time-to-timezone($arg as xs:time?, $timezone as xs:dayTimeDuration?) as xs:time?", D21, false, false},
    {u"fn:analyze-string", 2,
     u"fn:analyze-string($input as xs:string?, $pattern as xs:string) as element(fn:analyze-string-result)", D22, false,
     false},
    {u"fn:analyze-string", 3,
     u"fn:analyze-string($input as xs:string?, $pattern as xs:string, $flags as xs:string) as "
     u"element(fn:analyze-string-result)",
     D22, false, false},
    {u"fn:apply", 2, u"fn:apply($function as function(*), $array as array(*)) as item()*", D23, false, false},
    {u"fn:available-environment-variables", 0, u"fn:available-environment-variables() as xs:string*", D24, false,
     false},
    {u"fn:avg", 1, u"fn:avg($arg as xs:anyAtomicType*) as xs:anyAtomicType?", D25, false, false},
    {u"fn:base-uri", 0, u"fn:base-uri() as xs:anyURI?", D26, false, false},
    {u"fn:base-uri", 1, u"fn:base-uri($arg as node()?) as xs:anyURI?", D26, false, false},
    {u"fn:boolean", 1, u"fn:boolean($arg as item()*) as xs:boolean", D27, false, false},
    {u"fn:ceiling", 1, u"fn:ceiling($arg as xs:numeric?) as xs:numeric?", D28, false, false},
    {u"fn:codepoint-equal", 2,
     u"fn:codepoint-equal($comparand1 as xs:string?, $comparand2 as xs:string?) as xs:boolean?", D29, false, false},
    {u"fn:codepoints-to-string", 1, u"fn:codepoints-to-string($arg as xs:integer*) as xs:string", D30, false, false},
    {u"fn:collation-key", 1, u"fn:collation-key($key as xs:string) as xs:base64Binary", D31, false, false},
    {u"fn:collation-key", 2, u"fn:collation-key($key as xs:string, $collation as xs:string) as xs:base64Binary", D31,
     false, false},
    {u"fn:collection", 0, u"fn:collection() as item()*", D32, false, false},
    {u"fn:collection", 1, u"fn:collection($arg as xs:string?) as item()*", D32, false, false},
    {u"fn:compare", 2, u"fn:compare($comparand1 as xs:string?, $comparand2 as xs:string?) as xs:integer?", D33, false,
     false},
    {u"fn:compare", 3,
     u"fn:compare($comparand1 as xs:string?, $comparand2 as xs:string?, $collation as xs:string) as xs:integer?", D33,
     false, false},
    {u"fn:concat", 2,
     u"fn:concat($arg1 as xs:anyAtomicType?, $arg2 as xs:anyAtomicType?, $... as xs:anyAtomicType?) as xs:string", D34,
     false, false},
    {u"fn:concat", 3,
     u"fn:concat($arg1 as xs:anyAtomicType?, $arg2 as xs:anyAtomicType?, $... as xs:anyAtomicType?) as xs:string", D34,
     false, false},
    {u"fn:contains", 2, u"fn:contains($arg1 as xs:string?, $arg2 as xs:string?) as xs:boolean", D35, false, false},
    {u"fn:contains", 3, u"fn:contains($arg1 as xs:string?, $arg2 as xs:string?, $collation as xs:string) as xs:boolean",
     D35, false, false},
    {u"fn:contains-token", 2, u"fn:contains-token($input as xs:string*, $token as xs:string) as xs:boolean", D36, false,
     false},
    {u"fn:contains-token", 3,
     u"fn:contains-token($input as xs:string*, $token as xs:string, $collation as xs:string) as xs:boolean", D36, false,
     false},
    {u"fn:count", 1, u"fn:count($arg as item()*) as xs:integer", D37, false, false},
    {u"fn:current-date", 0, u"fn:current-date() as xs:date", D38, false, false},
    {u"fn:current-dateTime", 0, u"fn:current-dateTime() as xs:dateTimeStamp", D39, false, false},
    {u"fn:current-time", 0, u"fn:current-time() as xs:time", D40, false, false},
    {u"fn:data", 0, u"fn:data() as xs:anyAtomicType*", D41, false, false},
    {u"fn:data", 1, u"fn:data($arg as item()*) as xs:anyAtomicType*", D41, false, false},
    {u"fn:dateTime", 2, u"fn:dateTime($arg1 as xs:date?, $arg2 as xs:time?) as xs:dateTime?", D42, false, false},
    {u"fn:day-from-date", 1, u"fn:day-from-date($arg as xs:date?) as xs:integer?", D43, false, false},
    {u"fn:day-from-dateTime", 1, u"fn:day-from-dateTime($arg as xs:dateTime?) as xs:integer?", D44, false, false},
    {u"fn:days-from-duration", 1, u"fn:days-from-duration($arg as xs:duration?) as xs:integer?", D45, false, false},
    {u"fn:deep-equal", 2, u"fn:deep-equal($parameter1 as item()*, $parameter2 as item()*) as xs:boolean", D46, false,
     false},
    {u"fn:deep-equal", 3,
     u"fn:deep-equal($parameter1 as item()*, $parameter2 as item()*, $collation as xs:string) as xs:boolean", D46,
     false, false},
    {u"fn:default-collation", 0, u"fn:default-collation() as xs:string", D47, false, false},
    {u"fn:default-language", 0, u"fn:default-language() as xs:language", D48, false, false},
    {u"fn:distinct-values", 1, u"fn:distinct-values($arg as xs:anyAtomicType*) as xs:anyAtomicType*", D49, false,
     false},
    {u"fn:distinct-values", 2,
     u"fn:distinct-values($arg as xs:anyAtomicType*, $collation as xs:string) as xs:anyAtomicType*", D49, false, false},
    {u"fn:doc", 1, u"fn:doc($uri as xs:string?) as document-node()?", D50, false, true},
    {u"fn:doc-available", 1, u"fn:doc-available($uri as xs:string?) as xs:boolean", D51, false, false},
    {u"fn:document-uri", 0, u"fn:document-uri() as xs:anyURI?", D52, false, false},
    {u"fn:document-uri", 1, u"fn:document-uri($arg as node()?) as xs:anyURI?", D52, false, false},
    {u"fn:element-with-id", 1, u"fn:element-with-id($arg as xs:string*) as element()*", D53, false, true},
    {u"fn:element-with-id", 2, u"fn:element-with-id($arg as xs:string*, $node as node()) as element()*", D53, false,
     true},
    {u"fn:empty", 1, u"fn:empty($arg as item()*) as xs:boolean", D54, false, false},
    {u"fn:encode-for-uri", 1, u"fn:encode-for-uri($uri-part as xs:string?) as xs:string", D55, false, false},
    {u"fn:ends-with", 2, u"fn:ends-with($arg1 as xs:string?, $arg2 as xs:string?) as xs:boolean", D56, false, false},
    {u"fn:ends-with", 3,
     u"fn:ends-with($arg1 as xs:string?, $arg2 as xs:string?, $collation as xs:string) as xs:boolean", D56, false,
     false},
    {u"fn:environment-variable", 1, u"fn:environment-variable($name as xs:string) as xs:string?", D57, false, false},
    {u"fn:error", 0, u"fn:error() as none", D58, false, false},
    {u"fn:error", 1, u"fn:error($code as xs:QName?) as none", D58, false, false},
    {u"fn:error", 2, u"fn:error($code as xs:QName?, $description as xs:string) as none", D58, false, false},
    {u"fn:error", 3, u"fn:error($code as xs:QName?, $description as xs:string, $error-object as item()*) as none", D58,
     false, false},
    {u"fn:escape-html-uri", 1, u"fn:escape-html-uri($uri as xs:string?) as xs:string", D59, false, false},
    {u"fn:exactly-one", 1, u"fn:exactly-one($arg as item()*) as item()", D60, false, false},
    {u"fn:exists", 1, u"fn:exists($arg as item()*) as xs:boolean", D61, false, false},
    {u"fn:false", 0, u"fn:false() as xs:boolean", D62, false, false},
    {u"fn:filter", 2, u"fn:filter($seq as item()*, $f as function(item()) as xs:boolean) as item()*", D63, false,
     false},
    {u"fn:floor", 1, u"fn:floor($arg as xs:numeric?) as xs:numeric?", D64, false, false},
    {u"fn:fold-left", 3,
     u"fn:fold-left($seq as item()*, $zero as item()*, $f as function(item()*, item()) as item()*) as item()*", D65,
     false, false},
    {u"fn:fold-right", 3,
     u"fn:fold-right($seq as item()*, $zero as item()*, $f as function(item(), item()*) as item()*) as item()*", D66,
     false, false},
    {u"fn:for-each", 2, u"fn:for-each($seq as item()*, $action as function(item()) as item()*) as item()*", D67, false,
     false},
    {u"fn:for-each-pair", 3,
     u"fn:for-each-pair($seq1 as item()*, $seq2 as item()*, $action as function(item(), item()) as item()*) as item()*",
     D68, false, false},
    {u"fn:format-date", 2, u"fn:format-date($value as xs:date?, $picture as xs:string) as xs:string?", D69, false,
     false},
    {u"fn:format-date", 5,
     u"fn:format-date($value as xs:date?, $picture as xs:string, $language as xs:string?, $calendar as xs:string?, "
     u"$place as xs:string?) as xs:string?",
     D69, false, false},
    {u"fn:format-dateTime", 2, u"fn:format-dateTime($value as xs:dateTime?, $picture as xs:string) as xs:string?", D70,
     false, false},
    {u"fn:format-dateTime", 5,
     u"fn:format-dateTime($value as xs:dateTime?, $picture as xs:string, $language as xs:string?, $calendar as "
     u"xs:string?, $place as xs:string?) as xs:string?",
     D70, false, false},
    {u"fn:format-integer", 2, u"fn:format-integer($value as xs:integer?, $picture as xs:string) as xs:string", D71,
     false, false},
    {u"fn:format-integer", 3,
     u"fn:format-integer($value as xs:integer?, $picture as xs:string, $lang as xs:string?) as xs:string", D71, false,
     false},
    {u"fn:format-number", 2, u"fn:format-number($value as xs:numeric?, $picture as xs:string) as xs:string", D72, false,
     false},
    {u"fn:format-number", 3,
     u"fn:format-number($value as xs:numeric?, $picture as xs:string, $decimal-format-name as xs:string?) as xs:string",
     D72, false, false},
    {u"fn:format-time", 2, u"fn:format-time($value as xs:time?, $picture as xs:string) as xs:string?", D73, false,
     false},
    {u"fn:format-time", 5,
     u"fn:format-time($value as xs:time?, $picture as xs:string, $language as xs:string?, $calendar as xs:string?, "
     u"$place as xs:string?) as xs:string?",
     D73, false, false},
    {u"fn:function-arity", 1, u"fn:function-arity($func as function(*)) as xs:integer", D74, false, false},
    {u"fn:function-lookup", 2, u"fn:function-lookup($name as xs:QName, $arity as xs:integer) as function(*)?", D75,
     false, false},
    {u"fn:function-name", 1, u"fn:function-name($func as function(*)) as xs:QName?", D76, false, false},
    {u"fn:generate-id", 0, u"fn:generate-id() as xs:string", D77, false, false},
    {u"fn:generate-id", 1, u"fn:generate-id($arg as node()?) as xs:string", D77, false, false},
    {u"fn:has-children", 0, u"fn:has-children() as xs:boolean", D78, false, false},
    {u"fn:has-children", 1, u"fn:has-children($node as node()?) as xs:boolean", D78, false, false},
    {u"fn:head", 1, u"fn:head($arg as item()*) as item()?", D79, false, false},
    {u"fn:hours-from-dateTime", 1, u"fn:hours-from-dateTime($arg as xs:dateTime?) as xs:integer?", D80, false, false},
    {u"fn:hours-from-duration", 1, u"fn:hours-from-duration($arg as xs:duration?) as xs:integer?", D81, false, false},
    {u"fn:hours-from-time", 1, u"fn:hours-from-time($arg as xs:time?) as xs:integer?", D82, false, false},
    {u"fn:id", 1, u"fn:id($arg as xs:string*) as element()*", D53, false, true},
    {u"fn:id", 2, u"fn:id($arg as xs:string*, $node as node()) as element()*", D53, false, true},
    {u"fn:idref", 1, u"fn:idref($arg as xs:string*) as node()*", D83, false, false},
    {u"fn:idref", 2, u"fn:idref($arg as xs:string*, $node as node()) as node()*", D83, false, false},
    {u"fn:implicit-timezone", 0, u"fn:implicit-timezone() as xs:dayTimeDuration", D84, false, false},
    {u"fn:in-scope-prefixes", 1, u"fn:in-scope-prefixes($element as element()) as xs:string*", D85, false, false},
    {u"fn:index-of", 2, u"fn:index-of($seq as xs:anyAtomicType*, $search as xs:anyAtomicType) as xs:integer*", D86,
     false, false},
    {u"fn:index-of", 3,
     u"fn:index-of($seq as xs:anyAtomicType*, $search as xs:anyAtomicType, $collation as xs:string) as xs:integer*",
     D86, false, false},
    {u"fn:innermost", 1, u"fn:innermost($nodes as node()*) as node()*", D87, false, false},
    {u"fn:insert-before", 3,
     u"fn:insert-before($target as item()*, $position as xs:integer, $inserts as item()*) as item()*", D88, false,
     false},
    {u"fn:iri-to-uri", 1, u"fn:iri-to-uri($iri as xs:string?) as xs:string", D89, false, false},
    {u"fn:json-doc", 1, u"fn:json-doc($href as xs:string?) as item()?", D90, false, false},
    {u"fn:json-doc", 2, u"fn:json-doc($href as xs:string?, $options as map(*)) as item()?", D90, false, false},
    {u"fn:json-to-xml", 1, u"fn:json-to-xml($json-text as xs:string?) as document-node()?", D91, false, false},
    {u"fn:json-to-xml", 2, u"fn:json-to-xml($json-text as xs:string?, $options as map(*)) as document-node()?", D91,
     false, false},
    {u"fn:lang", 1, u"fn:lang($testlang as xs:string?) as xs:boolean", D92, false, false},
    {u"fn:lang", 2, u"fn:lang($testlang as xs:string?, $node as node()) as xs:boolean", D92, false, false},
    {u"fn:last", 0, u"fn:last() as xs:integer", D93, false, false},
    {u"fn:load-xquery-module", 1, u"fn:load-xquery-module($module-uri as xs:string) as map(*)", D94, false, false},
    {u"fn:load-xquery-module", 2, u"fn:load-xquery-module($module-uri as xs:string, $options as map(*)) as map(*)", D94,
     false, false},
    {u"fn:local-name", 0, u"fn:local-name() as xs:string", D95, false, false},
    {u"fn:local-name", 1, u"fn:local-name($arg as node()?) as xs:string", D95, false, false},
    {u"fn:local-name-from-QName", 1, u"fn:local-name-from-QName($arg as xs:QName?) as xs:NCName?", D96, false, false},
    {u"fn:lower-case", 1, u"fn:lower-case($arg as xs:string?) as xs:string", D97, false, false},
    {u"fn:matches", 2, u"fn:matches($input as xs:string?, $pattern as xs:string) as xs:boolean", D98, false, false},
    {u"fn:matches", 3, u"fn:matches($input as xs:string?, $pattern as xs:string, $flags as xs:string) as xs:boolean",
     D98, false, false},
    {u"fn:max", 1, u"fn:max($arg as xs:anyAtomicType*) as xs:anyAtomicType?", D99, false, false},
    {u"fn:max", 2, u"fn:max($arg as xs:anyAtomicType*, $collation as xs:string) as xs:anyAtomicType?", D99, false,
     false},
    {u"fn:min", 1, u"fn:min($arg as xs:anyAtomicType*) as xs:anyAtomicType?", D100, false, false},
    {u"fn:min", 2, u"fn:min($arg as xs:anyAtomicType*, $collation as xs:string) as xs:anyAtomicType?", D100, false,
     false},
    {u"fn:minutes-from-dateTime", 1, u"fn:minutes-from-dateTime($arg as xs:dateTime?) as xs:integer?", D101, false,
     false},
    {u"fn:minutes-from-duration", 1, u"fn:minutes-from-duration($arg as xs:duration?) as xs:integer?", D102, false,
     false},
    {u"fn:minutes-from-time", 1, u"fn:minutes-from-time($arg as xs:time?) as xs:integer?", D103, false, false},
    {u"fn:month-from-date", 1, u"fn:month-from-date($arg as xs:date?) as xs:integer?", D104, false, false},
    {u"fn:month-from-dateTime", 1, u"fn:month-from-dateTime($arg as xs:dateTime?) as xs:integer?", D105, false, false},
    {u"fn:months-from-duration", 1, u"fn:months-from-duration($arg as xs:duration?) as xs:integer?", D106, false,
     false},
    {u"fn:name", 0, u"fn:name() as xs:string", D107, false, false},
    {u"fn:name", 1, u"fn:name($arg as node()?) as xs:string", D107, false, false},
    {u"fn:namespace-uri", 0, u"fn:namespace-uri() as xs:anyURI", D108, false, false},
    {u"fn:namespace-uri", 1, u"fn:namespace-uri($arg as node()?) as xs:anyURI", D108, false, false},
    {u"fn:namespace-uri-for-prefix", 2,
     u"fn:namespace-uri-for-prefix($prefix as xs:string?, $element as element()) as xs:anyURI?", D109, false, false},
    {u"fn:namespace-uri-from-QName", 1, u"fn:namespace-uri-from-QName($arg as xs:QName?) as xs:anyURI?", D110, false,
     false},
    {u"fn:nilled", 0, u"fn:nilled() as xs:boolean", D111, false, false},
    {u"fn:nilled", 1, u"fn:nilled($arg as node()?) as xs:boolean?", D111, false, false},
    {u"fn:node-name", 0, u"fn:node-name() as xs:QName?", D112, false, false},
    {u"fn:node-name", 1, u"fn:node-name($arg as node()?) as xs:QName?", D112, false, false},
    {u"fn:normalize-space", 0, u"fn:normalize-space() as xs:string", D113, false, false},
    {u"fn:normalize-space", 1, u"fn:normalize-space($arg as xs:string?) as xs:string", D113, false, false},
    {u"fn:normalize-unicode", 1, u"fn:normalize-unicode($arg as xs:string?) as xs:string", D114, false, false},
    {u"fn:normalize-unicode", 2,
     u"fn:normalize-unicode($arg as xs:string?, $normalizationForm as xs:string) as xs:string", D114, false, false},
    {u"fn:not", 1, u"fn:not($arg as item()*) as xs:boolean", D115, false, false},
    {u"fn:number", 0, u"fn:number() as xs:double", D116, false, false},
    {u"fn:number", 1, u"fn:number($arg as xs:anyAtomicType?) as xs:double", D116, false, false},
    {u"fn:one-or-more", 1, u"fn:one-or-more($arg as item()*) as item()+", D117, false, false},
    {u"fn:outermost", 1, u"fn:outermost($nodes as node()*) as node()*", D118, false, false},
    {u"fn:parse-ietf-date", 1, u"fn:parse-ietf-date($value as xs:string?) as xs:dateTime?", D119, false, false},
    {u"fn:parse-json", 1, u"fn:parse-json($json-text as xs:string?) as item()?", D120, false, false},
    {u"fn:parse-json", 2, u"fn:parse-json($json-text as xs:string?, $options as map(*)) as item()?", D120, false,
     false},
    {u"fn:parse-xml", 1, u"fn:parse-xml($arg as xs:string?) as document-node(element(*))?", D121, false, false},
    {u"fn:parse-xml-fragment", 1, u"fn:parse-xml-fragment($arg as xs:string?) as document-node()?", D122, false, false},
    {u"fn:path", 0, u"fn:path() as xs:string?", D123, false, false},
    {u"fn:path", 1, u"fn:path($arg as node()?) as xs:string?", D123, false, false},
    {u"fn:position", 0, u"fn:position() as xs:integer", D124, false, false},
    {u"fn:prefix-from-QName", 1, u"fn:prefix-from-QName($arg as xs:QName?) as xs:NCName?", D125, false, false},
    {u"fn:random-number-generator", 0, u"fn:random-number-generator() as map(xs:string, item())", D126, false, false},
    {u"fn:random-number-generator", 1,
     u"fn:random-number-generator($seed as xs:anyAtomicType?) as map(xs:string, item())", D126, false, false},
    {u"fn:remove", 2, u"fn:remove($target as item()*, $position as xs:integer) as item()*", D127, false, false},
    {u"fn:replace", 3,
     u"fn:replace($input as xs:string?, $pattern as xs:string, $replacement as xs:string) as xs:string", D128, false,
     false},
    {u"fn:replace", 4,
     u"fn:replace($input as xs:string?, $pattern as xs:string, $replacement as xs:string, $flags as xs:string) as "
     u"xs:string",
     D128, false, false},
    {u"fn:resolve-QName", 2, u"fn:resolve-QName($qname as xs:string?, $element as element()) as xs:QName?", D129, false,
     false},
    {u"fn:resolve-uri", 1, u"fn:resolve-uri($relative as xs:string?) as xs:anyURI?", D130, false, false},
    {u"fn:resolve-uri", 2, u"fn:resolve-uri($relative as xs:string?, $base as xs:string) as xs:anyURI?", D130, false,
     false},
    {u"fn:reverse", 1, u"fn:reverse($arg as item()*) as item()*", D131, false, false},
    {u"fn:root", 0, u"fn:root() as node()", D132, false, true},
    {u"fn:root", 1, u"fn:root($arg as node()?) as node()?", D132, false, true},
    {u"fn:round", 1, u"fn:round($arg as xs:numeric?) as xs:numeric?", D133, false, false},
    {u"fn:round", 2, u"fn:round($arg as xs:numeric?, $precision as xs:integer) as xs:numeric?", D133, false, false},
    {u"fn:round-half-to-even", 1, u"fn:round-half-to-even($arg as xs:numeric?) as xs:numeric?", D134, false, false},
    {u"fn:round-half-to-even", 2,
     u"fn:round-half-to-even($arg as xs:numeric?, $precision as xs:integer) as xs:numeric?", D134, false, false},
    {u"fn:seconds-from-dateTime", 1, u"fn:seconds-from-dateTime($arg as xs:dateTime?) as xs:decimal?", D135, false,
     false},
    {u"fn:seconds-from-duration", 1, u"fn:seconds-from-duration($arg as xs:duration?) as xs:decimal?", D136, false,
     false},
    {u"fn:seconds-from-time", 1, u"fn:seconds-from-time($arg as xs:time?) as xs:decimal?", D137, false, false},
    {u"fn:serialize", 1, u"fn:serialize($arg as item()*) as xs:string", D138, false, false},
    {u"fn:serialize", 2, u"fn:serialize($arg as item()*, $params as item()?) as xs:string", D138, false, false},
    {u"fn:sort", 1, u"fn:sort($input as item()*) as item()*", D139, false, false},
    {u"fn:sort", 2, u"fn:sort($input as item()*, $collation as xs:string?) as item()*", D139, false, false},
    {u"fn:sort", 3,
     u"fn:sort($input as item()*, $collation as xs:string?, $key as function(item()) as xs:anyAtomicType*) as item()*",
     D139, false, false},
    {u"fn:starts-with", 2, u"fn:starts-with($arg1 as xs:string?, $arg2 as xs:string?) as xs:boolean", D140, false,
     false},
    {u"fn:starts-with", 3,
     u"fn:starts-with($arg1 as xs:string?, $arg2 as xs:string?, $collation as xs:string) as xs:boolean", D140, false,
     false},
    {u"fn:static-base-uri", 0, u"fn:static-base-uri() as xs:anyURI?", D141, false, false},
    {u"fn:string", 0, u"fn:string() as xs:string", D142, false, false},
    {u"fn:string", 1, u"fn:string($arg as item()?) as xs:string", D142, false, false},
    {u"fn:string-join", 1, u"fn:string-join($arg1 as xs:anyAtomicType*) as xs:string", D143, false, false},
    {u"fn:string-join", 2, u"fn:string-join($arg1 as xs:anyAtomicType*, $arg2 as xs:string) as xs:string", D143, false,
     false},
    {u"fn:string-length", 0, u"fn:string-length() as xs:integer", D144, false, false},
    {u"fn:string-length", 1, u"fn:string-length($arg as xs:string?) as xs:integer", D144, false, false},
    {u"fn:string-to-codepoints", 1, u"fn:string-to-codepoints($arg as xs:string?) as xs:integer*", D145, false, false},
    {u"fn:subsequence", 2, u"fn:subsequence($sourceSeq as item()*, $startingLoc as xs:double) as item()*", D146, false,
     false},
    {u"fn:subsequence", 3,
     u"fn:subsequence($sourceSeq as item()*, $startingLoc as xs:double, $length as xs:double) as item()*", D146, false,
     false},
    {u"fn:substring", 2, u"fn:substring($sourceString as xs:string?, $start as xs:double) as xs:string", D147, false,
     false},
    {u"fn:substring", 3,
     u"fn:substring($sourceString as xs:string?, $start as xs:double, $length as xs:double) as xs:string", D147, false,
     false},
    {u"fn:substring-after", 2, u"fn:substring-after($arg1 as xs:string?, $arg2 as xs:string?) as xs:string", D148,
     false, false},
    {u"fn:substring-after", 3,
     u"fn:substring-after($arg1 as xs:string?, $arg2 as xs:string?, $collation as xs:string) as xs:string", D148, false,
     false},
    {u"fn:substring-before", 2, u"fn:substring-before($arg1 as xs:string?, $arg2 as xs:string?) as xs:string", D149,
     false, false},
    {u"fn:substring-before", 3,
     u"fn:substring-before($arg1 as xs:string?, $arg2 as xs:string?, $collation as xs:string) as xs:string", D149,
     false, false},
    {u"fn:sum", 1, u"fn:sum($arg as xs:anyAtomicType*) as xs:anyAtomicType", D150, false, false},
    {u"fn:sum", 2, u"fn:sum($arg as xs:anyAtomicType*, $zero as xs:anyAtomicType?) as xs:anyAtomicType?", D150, false,
     false},
    {u"fn:tail", 1, u"fn:tail($arg as item()*) as item()*", D151, false, false},
    {u"fn:timezone-from-date", 1, u"fn:timezone-from-date($arg as xs:date?) as xs:dayTimeDuration?", D152, false,
     false},
    {u"fn:timezone-from-dateTime", 1, u"fn:timezone-from-dateTime($arg as xs:dateTime?) as xs:dayTimeDuration?", D153,
     false, false},
    {u"fn:timezone-from-time", 1, u"fn:timezone-from-time($arg as xs:time?) as xs:dayTimeDuration?", D154, false,
     false},
    {u"fn:tokenize", 1, u"fn:tokenize($input as xs:string?) as xs:string*", D155, false, false},
    {u"fn:tokenize", 2, u"fn:tokenize($input as xs:string?, $pattern as xs:string) as xs:string*", D155, false, false},
    {u"fn:tokenize", 3, u"fn:tokenize($input as xs:string?, $pattern as xs:string, $flags as xs:string) as xs:string*",
     D155, false, false},
    {u"fn:trace", 1, u"fn:trace($value as item()*) as item()*", D156, false, false},
    {u"fn:trace", 2, u"fn:trace($value as item()*, $label as xs:string) as item()*", D156, false, false},
    {u"fn:transform", 1, u"fn:transform($options as map(*)) as map(*)", D157, false, false},
    {u"fn:translate", 3,
     u"fn:translate($arg as xs:string?, $mapString as xs:string, $transString as xs:string) as xs:string", D158, false,
     false},
    {u"fn:true", 0, u"fn:true() as xs:boolean", D159, false, false},
    {u"fn:unordered", 1, u"fn:unordered($sourceSeq as item()*) as item()*", D160, false, false},
    {u"fn:unparsed-text", 1, u"fn:unparsed-text($href as xs:string?) as xs:string?", D161, false, false},
    {u"fn:unparsed-text", 2, u"fn:unparsed-text($href as xs:string?, $encoding as xs:string) as xs:string?", D161,
     false, false},
    {u"fn:unparsed-text-available", 1, u"fn:unparsed-text-available($href as xs:string?) as xs:boolean", D162, false,
     false},
    {u"fn:unparsed-text-available", 2,
     u"fn:unparsed-text-available($href as xs:string?, $encoding as xs:string) as xs:boolean", D162, false, false},
    {u"fn:unparsed-text-lines", 1, u"fn:unparsed-text-lines($href as xs:string?) as xs:string*", D163, false, false},
    {u"fn:unparsed-text-lines", 2, u"fn:unparsed-text-lines($href as xs:string?, $encoding as xs:string) as xs:string*",
     D163, false, false},
    {u"fn:upper-case", 1, u"fn:upper-case($arg as xs:string?) as xs:string", D164, false, false},
    {u"fn:uri-collection", 0, u"fn:uri-collection() as xs:anyURI*", D165, false, false},
    {u"fn:uri-collection", 1, u"fn:uri-collection($arg as xs:string?) as xs:anyURI*", D165, false, false},
    {u"fn:xml-to-json", 1, u"fn:xml-to-json($input as node()?) as xs:string?", D166, false, false},
    {u"fn:xml-to-json", 2, u"fn:xml-to-json($input as node()?, $options as map(*)) as xs:string?", D166, false, false},
    {u"fn:year-from-date", 1, u"fn:year-from-date($arg as xs:date?) as xs:integer?", D167, false, false},
    {u"fn:year-from-dateTime", 1, u"fn:year-from-dateTime($arg as xs:dateTime?) as xs:integer?", D168, false, false},
    {u"fn:years-from-duration", 1, u"fn:years-from-duration($arg as xs:duration?) as xs:integer?", D169, false, false},
    {u"fn:zero-or-one", 1, u"fn:zero-or-one($arg as item()*) as item()?", D170, false, false},
    {u"map:contains", 2, u"map:contains($map as map(*), $key as xs:anyAtomicType) as xs:boolean", D171, false, false},
    {u"map:entry", 2, u"map:entry($key as xs:anyAtomicType, $value as item()*) as map(*)", D172, false, false},
    {u"map:find", 2, u"map:find($input as item()*, $key as xs:anyAtomicType) as array(*)", D173, false, false},
    {u"map:for-each", 2,
     u"map:for-each($map as map(*), $action as function(xs:anyAtomicType, item()*) as item()*) as item()*", D174, false,
     false},
    {u"map:get", 2, u"map:get($map as map(*), $key as xs:anyAtomicType) as item()*", D175, false, false},
    {u"map:keys", 1, u"map:keys($map as map(*)) as xs:anyAtomicType*", D176, false, false},
    {u"map:merge", 1, u"map:merge($maps as map(*)*) as map(*)", D177, false, false},
    {u"map:merge", 2, u"map:merge($maps as map(*)*, $options as map(*)) as map(*)", D177, false, false},
    {u"map:put", 3, u"map:put($map as map(*), $key as xs:anyAtomicType, $value as item()*) as map(*)", D178, false,
     false},
    {u"map:remove", 2, u"map:remove($map as map(*), $keys as xs:anyAtomicType*) as map(*)", D179, false, false},
    {u"map:size", 1, u"map:size($map as map(*)) as xs:integer", D180, false, false},
    {u"math:acos", 1, u"math:acos($arg as xs:double?) as xs:double?", D181, false, false},
    {u"math:asin", 1, u"math:asin($arg as xs:double?) as xs:double?", D182, false, false},
    {u"math:atan", 1, u"math:atan($arg as xs:double?) as xs:double?", D183, false, false},
    {u"math:atan2", 2, u"math:atan2($y as xs:double, $x as xs:double) as xs:double", D184, false, false},
    {u"math:cos", 1, u"math:cos($θ as xs:double?) as xs:double?", D185, false, false},
    {u"math:exp", 1, u"math:exp($arg as xs:double?) as xs:double?", D186, false, false},
    {u"math:exp10", 1, u"math:exp10($arg as xs:double?) as xs:double?", D187, false, false},
    {u"math:log", 1, u"math:log($arg as xs:double?) as xs:double?", D188, false, false},
    {u"math:log10", 1, u"math:log10($arg as xs:double?) as xs:double?", D189, false, false},
    {u"math:pi", 0, u"math:pi() as xs:double", D190, false, false},
    {u"math:pow", 2, u"math:pow($x as xs:double?, $y as xs:numeric) as xs:double?", D191, false, false},
    {u"math:sin", 1, u"math:sin($θ as xs:double?) as xs:double?", D192, false, false},
    {u"math:sqrt", 1, u"math:sqrt($arg as xs:double?) as xs:double?", D193, false, false},
    {u"math:tan", 1, u"math:tan($θ as xs:double?) as xs:double?", D194, false, false},
    {u"fn:accumulator-after", 1, u"fn:accumulator-after($name as xs:string) as item()*", D195, true, false},
    {u"fn:accumulator-before", 1, u"fn:accumulator-before($name as xs:string) as item()*", D196, true, false},
    {u"fn:available-system-properties", 0, u"fn:available-system-properties() as xs:QName*", D197, true, false},
    {u"fn:copy-of", 0, u"fn:copy-of() as item()", D198, true, false},
    {u"fn:copy-of", 1, u"fn:copy-of($input as item()*) as item()*", D198, true, false},
    {u"fn:current", 0, u"fn:current() as item()", D199, true, false},
    {u"fn:current-group", 0, u"fn:current-group() as item()*", D200, true, false},
    {u"fn:current-grouping-key", 0, u"fn:current-grouping-key() as xs:anyAtomicType*", D201, true, false},
    {u"fn:current-merge-group", 0, u"fn:current-merge-group() as item()*", D202, true, false},
    {u"fn:current-merge-group", 1, u"fn:current-merge-group($source as xs:string) as item()*", D202, true, false},
    {u"fn:current-merge-key", 0, u"fn:current-merge-key() as xs:anyAtomicType*", D203, true, false},
    {u"fn:current-output-uri", 0, u"fn:current-output-uri() as xs:string?", D204, true, false},
    {u"fn:document", 1, u"fn:document($uri-sequence as item()*) as node()*", D205, true, false},
    {u"fn:document", 2, u"fn:document($uri-sequence as item()*, $base-node as node()) as node()*", D205, true, false},
    {u"fn:element-available", 1, u"fn:element-available($element-name as xs:string) as xs:boolean", D206, true, false},
    {u"fn:function-available", 1, u"fn:function-available($function-name as xs:string) as xs:boolean", D207, true,
     false},
    {u"fn:function-available", 2,
     u"fn:function-available($function-name as xs:string, $arity as xs:integer) as xs:boolean", D207, true, false},
    {u"fn:key", 2, u"fn:key($key-name as xs:string, $key-value as xs:anyAtomicType*) as node()*", D208, true, true},
    {u"fn:key", 3, u"fn:key($key-name as xs:string, $key-value as xs:anyAtomicType*, $top as node()) as node()*", D208,
     true, true},
    {u"fn:regex-group", 1, u"fn:regex-group($group-number as xs:integer) as xs:string", D209, true, false},
    {u"fn:snapshot", 0, u"fn:snapshot() as item()", D210, true, false},
    {u"fn:snapshot", 1, u"fn:snapshot($input as item()*) as item()*", D210, true, false},
    {u"fn:stream-available", 1, u"fn:stream-available($uri as xs:string?) as xs:boolean", D211, true, false},
    {u"fn:system-property", 1, u"fn:system-property($property-name as xs:string) as xs:string", D212, true, false},
    {u"fn:type-available", 1, u"fn:type-available($type-name as xs:string) as xs:boolean", D213, true, false},
    {u"fn:unparsed-entity-public-id", 1, u"fn:unparsed-entity-public-id($entity-name as xs:string) as xs:string", D214,
     true, false},
    {u"fn:unparsed-entity-public-id", 2,
     u"fn:unparsed-entity-public-id($entity-name as xs:string, $doc as node()) as xs:string", D214, true, false},
    {u"fn:unparsed-entity-uri", 1, u"fn:unparsed-entity-uri($entity-name as xs:string) as xs:anyURI", D215, true,
     false},
    {u"fn:unparsed-entity-uri", 2, u"fn:unparsed-entity-uri($entity-name as xs:string, $doc as node()) as xs:anyURI",
     D215, true, false},
};
