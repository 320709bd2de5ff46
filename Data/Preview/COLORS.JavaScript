// A comment
function count(limit) {
  /* A block comment */
  const name = "Tavrix";
  return limit > 0 ? limit * 2 : 0;
}
