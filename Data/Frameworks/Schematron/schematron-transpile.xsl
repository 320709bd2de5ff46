<?xml version="1.0" encoding="UTF-8"?>
<!-- The Schematron pipeline in one step: includes, expands and compiles a
     schema into the validating XSLT stylesheet, the three stylesheets
     chained in memory. Parameters as the compile step's ("processor",
     "version"). -->
<xsl:stylesheet version="3.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:tvx="urn:x-tavrix:schematron"
                exclude-result-prefixes="tvx">
  <xsl:import href="schematron-include.xsl"/>
  <xsl:import href="schematron-expand.xsl"/>
  <xsl:import href="schematron-compile.xsl"/>

  <xsl:template match="/">
    <xsl:variable name="included">
      <xsl:apply-templates select="." mode="tvx:include"/>
    </xsl:variable>
    <xsl:variable name="expanded">
      <xsl:apply-templates select="$included" mode="tvx:expand"/>
    </xsl:variable>
    <xsl:apply-templates select="$expanded" mode="tvx:compile"/>
  </xsl:template>
</xsl:stylesheet>
