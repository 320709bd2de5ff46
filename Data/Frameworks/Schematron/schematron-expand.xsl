<?xml version="1.0" encoding="UTF-8"?>
<!-- Second step of the Schematron pipeline: resolves abstract patterns and
     abstract rules. A pattern with is-a becomes a copy of the abstract
     pattern it names, each "$name" of the instance's parameters replaced
     by the parameter's value in every attribute value and text (longer names first,
     so that $ab is not read as $a); an sch:extends with a rule attribute
     becomes the children of the abstract rule it names. Abstract patterns,
     abstract rules and sch:rules containers are dropped.

     A reference to an abstract pattern or rule that does not exist ends
     the run with an error naming it. -->
<xsl:stylesheet version="3.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:xs="http://www.w3.org/2001/XMLSchema"
                xmlns:sch="http://purl.oclc.org/dsdl/schematron"
                xmlns:tvx="urn:x-tavrix:schematron"
                exclude-result-prefixes="xs tvx">

  <xsl:template match="/">
    <xsl:apply-templates select="." mode="tvx:expand"/>
  </xsl:template>

  <xsl:template match="element() | comment() | processing-instruction()" mode="tvx:expand">
    <xsl:copy>
      <xsl:apply-templates select="@* | node()" mode="tvx:expand"/>
    </xsl:copy>
  </xsl:template>

  <!-- The document's children go straight to the output (no document node
       is built around them), so that a trace of the step sees each node
       written while its source node is current. -->
  <xsl:template match="document-node()" mode="tvx:expand">
    <xsl:apply-templates mode="tvx:expand"/>
  </xsl:template>

  <!-- Inside an instance of an abstract pattern, attribute values take the parameters' values. -->
  <xsl:template match="@*" mode="tvx:expand">
    <xsl:param name="tvx:parameters" as="element(sch:param)*" select="()" tunnel="yes"/>
    <xsl:choose>
      <xsl:when test="exists($tvx:parameters) and contains(., '$')">
        <xsl:attribute name="{name()}" namespace="{namespace-uri()}"
                       select="tvx:substitute(string(.), tvx:by-length($tvx:parameters))"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:copy/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="text()" mode="tvx:expand">
    <xsl:param name="tvx:parameters" as="element(sch:param)*" select="()" tunnel="yes"/>
    <xsl:value-of select="if (exists($tvx:parameters) and contains(., '$')) then tvx:substitute(string(.), tvx:by-length($tvx:parameters)) else ."/>
  </xsl:template>

  <xsl:template match="sch:pattern[@abstract = 'true'] | sch:rule[@abstract = 'true'] | sch:rules" mode="tvx:expand"/>

  <xsl:template match="sch:pattern[@is-a]" mode="tvx:expand">
    <xsl:variable name="name" select="string(@is-a)"/>
    <xsl:variable name="abstract" select="(//sch:pattern[@abstract = 'true'][@id = $name])[1]"/>
    <xsl:if test="empty($abstract)">
      <xsl:sequence select="error(QName('urn:x-tavrix:schematron', 'abstract-pattern'),
                                  concat('The abstract pattern ', $name, ' does not exist'))"/>
    </xsl:if>
    <xsl:copy>
      <xsl:apply-templates select="@* except @is-a" mode="tvx:expand"/>
      <xsl:apply-templates select="$abstract/(node() except sch:param)" mode="tvx:expand">
        <xsl:with-param name="tvx:parameters" select="sch:param" tunnel="yes"/>
      </xsl:apply-templates>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="sch:extends[@rule]" mode="tvx:expand">
    <xsl:variable name="name" select="string(@rule)"/>
    <xsl:variable name="abstract" select="(//sch:rule[@abstract = 'true'][@id = $name])[1]"/>
    <xsl:if test="empty($abstract)">
      <xsl:sequence select="error(QName('urn:x-tavrix:schematron', 'abstract-rule'),
                                  concat('The abstract rule ', $name, ' does not exist'))"/>
    </xsl:if>
    <xsl:apply-templates select="$abstract/node()" mode="tvx:expand"/>
  </xsl:template>

  <xsl:function name="tvx:by-length" as="element(sch:param)*">
    <xsl:param name="parameters" as="element(sch:param)*"/>
    <xsl:perform-sort select="$parameters">
      <xsl:sort select="string-length(@name)" order="descending"/>
    </xsl:perform-sort>
  </xsl:function>

  <xsl:function name="tvx:substitute" as="xs:string">
    <xsl:param name="text" as="xs:string"/>
    <xsl:param name="parameters" as="element(sch:param)*"/>
    <xsl:choose>
      <xsl:when test="empty($parameters)">
        <xsl:sequence select="$text"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="p" select="$parameters[1]"/>
        <xsl:variable name="pattern"
                      select="concat('\$', replace(string($p/@name), '([.\-\\\[\]{}()*+?^$|])', '\\$1'), '([^\w.\-]|$)')"/>
        <xsl:variable name="value"
                      select="replace(replace(string(($p/@value, $p)[1]), '\\', '\\\\'), '\$', '\\\$')"/>
        <xsl:sequence select="tvx:substitute(replace($text, $pattern, concat($value, '$1')), $parameters[position() gt 1])"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:function>
</xsl:stylesheet>
